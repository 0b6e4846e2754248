#include "editor/widgets/u_Edit_a0_1_Window.h"

#include "editor/u_Edit_a0_1.h"
#include "platform/FileIO.h"
#include "platform/MessageBoxes.h"
#include "platform/widgets/WindowLook.h"
#include "storage/uDialogs.h"
#include "storage/uVokabeldatei.h"

#include <QAction>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <cstdlib>
#include <vector>

// The layout object of a line hangs from the line's entry in the text
// document's own block map, which only Qt's private header shows. Its shape
// was checked against Qt 6.4's; any other Qt builds without it and clears
// lines through the public calls alone.
#if QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#include <private/qtextdocument_p.h>
#define LUMERIX_FREE_BLOCK_LAYOUTS 1
#endif

TfrmEdit_A0_1* frmEdit_A0_1 = nullptr;

namespace {

using u_Edit_a0_1::TextToArrayResult;
using Outcome = TextToArrayResult::Outcome;

// The client area below the menu bar.
constexpr int kClientWidth = 274;
constexpr int kClientHeight = 345;

// Lays the editor's text out line by line, as a plain text editor does, and
// colours each line by its kind as it is laid out: comments blue,
// translations black, words red and bold. Only the lines that are shown, or
// measured on the way to them, get a layout and colours, so a long text
// costs little more than its characters; a line that changed is coloured
// anew the next time it is laid out. The colours are the layout's, never part
// of the text or its undo history.
//
// Lines the view has left behind give their layout and colours up again:
// after every so many lines newly laid out, the lines further than a few
// screens from the view (and from the caret and the selection's anchor) let
// go of their layout object, with its shaping, lines and colours, and get a
// new one when they are shown again. Paging through a long text thus keeps
// layouts only for the lines near the view. Each line keeps its count of
// lines, which the scroll bar and the caret's moves go by; that count lives
// in the document, not in the layout.
class ColouredLines final : public QPlainTextDocumentLayout {
public:
    ColouredLines(QTextDocument* document, QPlainTextEdit* view) : QPlainTextDocumentLayout(document), view_(view)
    {
        comment_ = regular(QColor(0, 0, 255));
        translation_ = regular(QColor(0, 0, 0));
        word_ = regular(QColor(255, 0, 0));
        word_.setFontWeight(QFont::Bold);
    }

    QRectF blockBoundingRect(const QTextBlock& block) const override
    {
        colour(block);
        const bool fresh = block.isValid() && block.layout()->lineCount() == 0;
        const QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block);
        if (fresh)
            noteLaidOut(block.blockNumber());
        return rect;
    }

    void documentChanged(int from, int charsRemoved, int charsAdded) override
    {
        // only the new colours of the block that is being laid out anyway,
        // or the colours of a block given up
        if (from == ownChange_ && charsRemoved == charsAdded && from + charsAdded == ownChangeEnd_)
            return;
        followBlockNumbers(from, charsAdded);
        const QScopedValueRollback<bool> changing(inChange_, true);
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    }

private:
    // Lines laid out between two clearings, and the screens kept around the
    // view on each side.
    static constexpr int kClearEvery = 1000;
    static constexpr int kScreensKept = 3;

    static QTextCharFormat regular(const QColor& colour)
    {
        QTextCharFormat format;
        format.setForeground(colour);
        format.setFontWeight(QFont::Normal);
        format.setFontItalic(false);
        format.setFontUnderline(false);
        format.setFontStrikeOut(false);
        return format;
    }

    const QTextCharFormat& kindOf(const QTextBlock& block) const
    {
        const QTextDocument* text = document();
        const int at = block.position();
        if (text->characterAt(at) == QLatin1Char(' '))
            return translation_;
        if (block.length() > 2 && text->characterAt(at) == QLatin1Char('/')
            && text->characterAt(at + 1) == QLatin1Char('/'))
            return comment_;
        return word_;
    }

    // Gives the block's layout the colours of its line, unless it has them.
    // While an input method composes text in the line, the composed text
    // keeps the input method's formats and the colour goes around it.
    void colour(const QTextBlock& block) const
    {
        if (!block.isValid())
            return;
        QTextLayout* layout = block.layout();
        const int length = block.length() - 1;
        const QTextCharFormat& kind = kindOf(block);
        QList<QTextLayout::FormatRange> wanted;
        const int composing = int(layout->preeditAreaText().size());
        if (composing == 0) {
            if (length > 0)
                wanted.append({0, length, kind});
        } else {
            const int at = layout->preeditAreaPosition();
            for (const QTextLayout::FormatRange& range : layout->formats()) {
                if (range.start >= at && range.start + range.length <= at + composing)
                    wanted.append(range);
            }
            if (at > 0)
                wanted.append({0, at, kind});
            if (length > at)
                wanted.append({at + composing, length - at, kind});
        }
        if (layout->formats() == wanted)
            return;
        layout->setFormats(wanted);
        handInFormatChange(block);
    }

    // The layout notes new formats as a change of the text; outside a change
    // that note is handed in at once, so that it never joins the next edit
    // and what is told of it.
    void handInFormatChange(const QTextBlock& block) const
    {
        if (inChange_)
            return;
        const QScopedValueRollback<int> from(ownChange_, block.position());
        const QScopedValueRollback<int> to(ownChangeEnd_, block.position() + block.length());
        document()->markContentsDirty(block.position(), block.length());
    }

    // Notes a block laid out anew, and has the lines far from the view
    // cleared once enough of them were.
    void noteLaidOut(int blockNumber) const
    {
        laidOut_.push_back(blockNumber);
        if (++sinceClearing_ < kClearEvery || clearingQueued_)
            return;
        clearingQueued_ = true;
        // not while the view lays out or paints: once it is done
        auto* self = const_cast<ColouredLines*>(this);
        QMetaObject::invokeMethod(
            self, [self] { self->clearFarLines(); }, Qt::QueuedConnection);
    }

    // Gives up the layout and colours of the noted blocks that lie further
    // than a few screens from the view, the caret and the selection's anchor;
    // the others stay noted.
    void clearFarLines()
    {
        clearingQueued_ = false;
        sinceClearing_ = 0;
        QTextDocument* text = document();
        const QScrollBar* bar = view_->verticalScrollBar();
        const int screen = std::max(bar->pageStep(), 1);
        const int top = text->findBlockByLineNumber(bar->value()).blockNumber();
        const int margin = kScreensKept * screen;
        const QTextCursor caret = view_->textCursor();
        const int caretBlock = caret.blockNumber();
        const int anchorBlock = text->findBlock(caret.anchor()).blockNumber();
        const auto near = [&](int number) {
            return (number >= top - margin && number <= top + screen + margin)
                   || std::abs(number - caretBlock) <= screen || std::abs(number - anchorBlock) <= screen;
        };
        std::sort(laidOut_.begin(), laidOut_.end());
        laidOut_.erase(std::unique(laidOut_.begin(), laidOut_.end()), laidOut_.end());
        std::vector<int> kept;
        for (const int number : laidOut_) {
            if (near(number)) {
                kept.push_back(number);
                continue;
            }
            QTextBlock block = text->findBlockByNumber(number);
            if (!block.isValid())
                continue;
            QTextLayout* layout = block.layout();
            if (!layout->preeditAreaText().isEmpty()) {
                kept.push_back(number);  // an input method is composing there
                continue;
            }
            if (FreeLayout(block))
                continue;
            if (!layout->formats().isEmpty()) {
                layout->setFormats({});  // also drops the shaping
                handInFormatChange(block);
            }
            block.clearLayout();
        }
        laidOut_ = std::move(kept);
    }

    // Deletes the block's layout object, shaping, lines and formats and all,
    // so that the block holds none until it is asked for one again, which it
    // then makes afresh; true when it did. QTextBlock::clearLayout() takes
    // only the lines and leaves the layout object (with its engine, and its
    // shaping when it had no formats) to the block for as long as the block
    // lives. Only the block's entry in the document holds the layout: the
    // plain text layout, the painting, the cursor, the text control, input
    // methods and accessibility all ask the block for it within one call, and
    // this runs outside any of them, from the event loop. The private block
    // map is that of the Qt this was built with; with another Qt at run time
    // the block is left alone and cleared through the public calls.
    static bool FreeLayout(const QTextBlock& block)
    {
#ifdef LUMERIX_FREE_BLOCK_LAYOUTS
        static const bool builtWithThisQt = qstrcmp(qVersion(), QT_VERSION_STR) == 0;
        const QTextDocumentPrivate* text = QTextDocumentPrivate::get(block);
        if (!builtWithThisQt || text == nullptr)
            return false;
        const QTextBlockData* data = text->blockMap().fragment(block.fragmentIndex());
        delete data->layout;
        data->layout = nullptr;
        return true;
#else
        Q_UNUSED(block);
        return false;
#endif
    }

    // Keeps the noted block numbers on their blocks when lines come or go:
    // those after the change move with it, those of lines taken out go.
    void followBlockNumbers(int from, int charsAdded)
    {
        const int blocks = document()->blockCount();
        const int added = blocks - blockCount_;
        blockCount_ = blocks;
        if (added == 0 || laidOut_.empty())
            return;
        const int first = document()->findBlock(from).blockNumber();
        const QTextBlock last = document()->findBlock(from + charsAdded);
        const int lastBefore = (last.isValid() ? last.blockNumber() : blocks - 1) - added;
        std::vector<int> moved;
        moved.reserve(laidOut_.size());
        for (const int number : laidOut_) {
            if (number <= first)
                moved.push_back(number);
            else if (number > lastBefore)
                moved.push_back(number + added);
        }
        laidOut_ = std::move(moved);
    }

    QPlainTextEdit* view_;
    QTextCharFormat comment_;
    QTextCharFormat translation_;
    QTextCharFormat word_;
    bool inChange_ = false;
    mutable int ownChange_ = -1;  // the block whose colours are being handed in
    mutable int ownChangeEnd_ = -1;
    mutable std::vector<int> laidOut_;  // numbers of the blocks laid out since they were last cleared
    mutable int sinceClearing_ = 0;
    mutable bool clearingQueued_ = false;
    int blockCount_ = 1;
};

// The editor's text with one "\n" per line break, so that an index into it is
// a position in the document.
QString EditorText(const QPlainTextEdit* edit)
{
    QString text = edit->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

// Editor text (without a lone surrogate) as the UTF-8 bytes of the text
// layout, with CR LF line breaks.
std::string TextBytes(const QString& text)
{
    const std::string utf8 = text.toStdString();
    std::string bytes;
    bytes.reserve(utf8.size() + utf8.size() / 8);
    for (char c : utf8) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return bytes;
}

// The bytes of the text layout as editor text, CR LF becoming "\n".
QString EditorTextOf(const std::string& bytes)
{
    QString text = QString::fromUtf8(bytes);
    QChar* out = text.data();
    const QChar* const end = out + text.size();
    for (const QChar* in = out; in != end; ++in) {
        if (*in == QLatin1Char('\r') && in + 1 != end && in[1] == QLatin1Char('\n'))
            continue;
        *out++ = *in;
    }
    text.truncate(out - text.constData());
    return text;
}

// What the status label keeps of the text it speaks of: its length and
// digest, which tell it from any other text without a copy of it.
QByteArray Fingerprint(const QString& text)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(
        QByteArrayView(reinterpret_cast<const char*>(text.constData()), text.size() * qsizetype(sizeof(QChar))));
    return QByteArray::number(text.size()) + ':' + hash.result();
}

// The index of the first half of a surrogate pair that stands alone (no
// character at all, which no file can hold), or -1.
qsizetype FirstLoneSurrogate(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return i;
    }
    return -1;
}

std::string CurrentDirectory()
{
    return QFile::encodeName(QDir::currentPath()).toStdString();
}

}  // namespace

TfrmEdit_A0_1::TfrmEdit_A0_1(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmEdit_A0_1"));
    setWindowTitle(QStringLiteral("frmEdit_A0_1"));
    setSizeGripEnabled(false);
    platform::ApplyFormLook(this, platform::ButtonFace(this));

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->setNativeMenuBar(false);
    MainMenu1->setAccessibleName(QString::fromUtf8("Menüleiste"));
    Datei1 = MainMenu1->addMenu(QStringLiteral("Datei"));
    Datei1->setObjectName(QStringLiteral("Datei1"));
    Datei1->setAccessibleName(QStringLiteral("Datei"));  // the open menu, as a screen reader names it
    const auto item = [this](const char* name, const char* caption) {
        QAction* action = Datei1->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    ffnen2 = item("ffnen2", "Öffnen");
    ffnen1 = item("ffnen1", "Speichern unter");
    N1 = Datei1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Clear1 = item("Clear1", "Fenster leeren");
    N2 = Datei1->addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    Schliessen1 = item("Schliessen1", "Schliessen");

    // the controls keep their places in the client area below the menu bar
    const int menuHeight = MainMenu1->sizeHint().height();
    MainMenu1->setGeometry(0, 0, kClientWidth, menuHeight);
    auto* client = new QWidget(this);
    client->setGeometry(0, menuHeight, kClientWidth, kClientHeight);

    rtxtLum = new QPlainTextEdit(client);
    rtxtLum->setObjectName(QStringLiteral("rtxtLum"));
    {
        // the colouring is part of the layout before any text arrives
        auto* document = new QTextDocument(rtxtLum);
        document->setDocumentLayout(new ColouredLines(document, rtxtLum));
        document->setDefaultFont(rtxtLum->font());
        document->documentLayout()->setPaintDevice(rtxtLum->viewport());
        rtxtLum->setDocument(document);
    }
    rtxtLum->setGeometry(8, 12, 257, 313);
    rtxtLum->setLineWrapMode(QPlainTextEdit::NoWrap);
    rtxtLum->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rtxtLum->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rtxtLum->setTabChangesFocus(false);
    {
        // every line left to right, also one of Hebrew or Arabic: a
        // translation's leading space stays at the left where it is typed
        QTextOption option = rtxtLum->document()->defaultTextOption();
        option.setTextDirection(Qt::LeftToRight);
        rtxtLum->document()->setDefaultTextOption(option);
    }
    rtxtLum->installEventFilter(this);
    rtxtLum->setAccessibleName(QStringLiteral("Vokabeltext"));
    rtxtLum->setAccessibleDescription(QString::fromUtf8(
        "Jedes Wort am Zeilenanfang, seine Übersetzungen darunter mit einem Leerzeichen davor, Kommentare mit // davor"));
    rtxtLum->verticalScrollBar()->setAccessibleName(QStringLiteral("Senkrechte Bildlaufleiste"));
    rtxtLum->horizontalScrollBar()->setAccessibleName(QStringLiteral("Waagerechte Bildlaufleiste"));

    lblStatus = platform::MakeLabel(client, "lblStatus", palette().color(QPalette::WindowText), 11, false);
    lblStatus->move(8, 328);
    lblStatus->setAccessibleName(QStringLiteral("Statusanzeige"));
    lblStatus->setAccessibleDescription(QString::fromUtf8("Zeigt „Lade...“, während eine Datei eingelesen wird, und "
                                                          "nach dem Speichern, wie viele Wörter ohne Übersetzung "
                                                          "nicht gespeichert wurden"));

    setFixedSize(kClientWidth, menuHeight + kClientHeight);
    move(520, 154);

    connect(ffnen2, &QAction::triggered, this, &TfrmEdit_A0_1::ffnen2Click);
    connect(ffnen1, &QAction::triggered, this, &TfrmEdit_A0_1::ffnen1Click);
    connect(Clear1, &QAction::triggered, this, &TfrmEdit_A0_1::Clear1Click);
    connect(Schliessen1, &QAction::triggered, this, &TfrmEdit_A0_1::Schliessen1Click);
    // the status speaks of the text as it was saved: it goes once the text is another
    connect(rtxtLum->document(), &QTextDocument::contentsChanged, this, [this] {
        if (textOfStatus_.isEmpty() || Fingerprint(EditorText(rtxtLum)) == textOfStatus_)
            return;
        textOfStatus_.clear();
        lblStatus->clear();
        lblStatus->adjustSize();
    });

    FormCreate();
    rtxtLum->setFocus();
}

TfrmEdit_A0_1::~TfrmEdit_A0_1()
{
    if (frmEdit_A0_1 == this)
        frmEdit_A0_1 = nullptr;
}

void TfrmEdit_A0_1::FormCreate()
{
    Busy = false;
    BaseCaption = QStringLiteral("Editor a0.1");
    setWindowTitle(BaseCaption);
    rtxtLum->clear();
    lblStatus->clear();
    lblStatus->adjustSize();
}

void TfrmEdit_A0_1::ffnen2Click()
{
    if (Busy || inFileDialog_ || !MayDiscardText())
        return;
    setWindowTitle(BaseCaption);
    std::string name = CurrentDirectory();
    TStrArray2D table;
    inFileDialog_ = true;
    const bool read = uDialogs::OpenVocabulary(name, table);
    inFileDialog_ = false;
    if (!read)
        return;  // cancelled, or the read failed and was reported: the text stays
    Zeigen(name, table, true);
}

bool TfrmEdit_A0_1::EintragOeffnen(const std::string& name, std::string_view wort, std::string_view uebersetzung)
{
    if (Busy || inFileDialog_ || !MayDiscardText())
        return false;
    TStrArray2D table;
    if (!uVokabeldatei::LoadByExtension(name, table))
        return false;  // the reader said why
    Zeigen(name, table, false);
    const QTextDocument* dokument = rtxtLum->document();
    const u_Edit_a0_1::EintragZeilen eintrag = u_Edit_a0_1::EintragFinden(
        dokument->blockCount(), [dokument](int i) { return dokument->findBlockByNumber(i).text().toStdString(); }, wort,
        uebersetzung);
    if (eintrag.erste < 0)
        return true;
    QTextCursor cursor(dokument->findBlockByNumber(eintrag.erste));
    cursor.setPosition(dokument->findBlockByNumber(eintrag.letzte).position(), QTextCursor::KeepAnchor);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    rtxtLum->setTextCursor(cursor);
    rtxtLum->ensureCursorVisible();
    return true;
}

void TfrmEdit_A0_1::Zeigen(const std::string& name, TStrArray2D& table, bool geladenMelden)
{
    setWindowTitle(BaseCaption + QStringLiteral(" - ") + platform::DisplayName(name));
    // a list from elsewhere may hold a word the text shows as another kind of line
    const int hidden = u_Edit_a0_1::FirstWordShownOtherwise(table);
    const std::string hiddenWord = hidden >= 0 ? table[std::size_t(hidden)][0] : std::string();
    u_Edit_a0_1::ReservedLine reserved;
    PutTable(table, &reserved);
    if (geladenMelden)
        platform::Tell("Hinweis.", "Die Vokabeln wurden erfolgreich geladen.", platform::MsgIcon::Information);
    if (hidden >= 0)
        platform::Tell("Achtung!",
                       QString::fromUtf8("Der Eintrag „%1“ kann im Editor nicht so gezeigt werden, wie er ist: Sein "
                                         "Wort beginnt mit %2 und erscheint als %3. Bitte ändern Sie das Wort, bevor "
                                         "Sie speichern, sonst wird der Eintrag nicht richtig gespeichert.")
                           .arg(QString::fromStdString(hiddenWord),
                                QString::fromUtf8(hiddenWord[0] == ' ' ? "einem Leerzeichen" : "„//“"),
                                QString::fromUtf8(hiddenWord[0] == ' ' ? "Übersetzung" : "Kommentar")),
                       platform::MsgIcon::Warning);
    // a header row or a comment from elsewhere may hold what the editor cannot save
    if (reserved.number > 0)
        platform::Tell("Achtung!",
                       QString::fromUtf8("Zeile %1 („%2“) enthält das Zeichen „%3“. Die Zeichen „:“, „#“ und „;“ kann "
                                         "der Editor nicht speichern, auch nicht in Kommentaren. Bitte entfernen Sie "
                                         "sie, bevor Sie speichern, sonst kann die Liste nicht gespeichert werden.")
                           .arg(reserved.number)
                           .arg(QString::fromStdString(reserved.text), QString(QLatin1Char(reserved.character))),
                       platform::MsgIcon::Warning);
}

void TfrmEdit_A0_1::PutTable(TStrArray2D& table, u_Edit_a0_1::ReservedLine* reserved)
{
    Busy = true;
    lblStatus->setText(QStringLiteral("Lade..."));
    lblStatus->adjustSize();
    lblStatus->repaint();

    QString text;
    {
        const std::string bytes = u_Edit_a0_1::ArrayToText(table);
        TStrArray2D().swap(table);  // gone before the text is made
        if (reserved)
            *reserved = u_Edit_a0_1::FirstReservedLine(bytes);
        text = EditorTextOf(bytes);
    }
    rtxtLum->setPlainText(text);  // coloured line by line as it is shown
    text = QString();
    rtxtLum->moveCursor(QTextCursor::End);
    rtxtLum->document()->setModified(false);

    lblStatus->clear();
    lblStatus->adjustSize();
    Busy = false;
}

void TfrmEdit_A0_1::ffnen1Click()
{
    if (Busy || inFileDialog_)
        return;
    const QString text = EditorText(rtxtLum);
    // a character no file can hold would come back as another: refused (a
    // character beyond Windows-1252 is refused only by the .ini writer)
    if (const qsizetype foreign = FirstLoneSurrogate(text); foreign >= 0) {
        SelectCharacter(int(foreign));
        platform::Tell("Fehler!",
                       "Das markierte Zeichen kann in Vokabeldateien nicht gespeichert werden. Bitte entfernen oder "
                       "ersetzen Sie es.",
                       platform::MsgIcon::Error);
        return;
    }

    const std::string bytes = TextBytes(text);
    TextToArrayResult result = u_Edit_a0_1::TextToArray(bytes, [] {
        return platform::Ask("Fehler!", "Es wurde Eine Vokabeln ohne Übersetzungen gefunden. Fortfahren?",
                             platform::MsgIcon::Information, platform::MsgAnswer::Yes);
    });

    switch (result.outcome) {
    case Outcome::ReservedCharacter:
        SelectCharacter(u_Edit_a0_1::CharacterIndex(bytes, result.position));
        platform::Tell("Fehler!",
                       "Bitte entfernen Sie sämmtliche reservierten Zeichen aus ihrer Eingabe ([ : ], [ # ], [ ; ]).",
                       platform::MsgIcon::Error);
        return;
    case Outcome::TranslationFirst:
        SelectRestOfLine(u_Edit_a0_1::CharacterIndex(bytes, result.position));
        platform::Tell("Fehler!",
                       "Vor der markierten Übersetzung steht kein Wort. Bitte schreiben Sie das Wort in eine eigene "
                       "Zeile über seine Übersetzungen.",
                       platform::MsgIcon::Error);
        return;
    case Outcome::Abandoned:
        return;
    case Outcome::NoVocabulary:
        platform::Tell("Fehler!", "Es wurden keine Vokabeln (inclusive Übersetzungen)gefunden.",
                       platform::MsgIcon::Error);
        return;
    case Outcome::Table:
        break;
    }

    std::string name = CurrentDirectory();
    // a close meanwhile would ask about losing the very text being saved
    inFileDialog_ = true;
    uDialogs::SaveVocabulary(name, result.table, ".lum");
    inFileDialog_ = false;
    if (name.empty())
        return;  // cancelled or failed: reported, and the text counts as unsaved as before
    // The text on screen counts as saved only when the file holds all of it:
    // words let go without translations are still here, and closing asks
    // before they are lost.
    if (result.droppedWords == 0) {
        rtxtLum->document()->setModified(false);
        textOfStatus_.clear();
        lblStatus->clear();
    } else {
        textOfStatus_ = Fingerprint(text);
        lblStatus->setText(
            result.droppedWords == 1
                ? QString::fromUtf8("1 Wort ohne Übersetzung nicht gespeichert")
                : QString::fromUtf8("%1 Wörter ohne Übersetzung nicht gespeichert").arg(result.droppedWords));
    }
    lblStatus->adjustSize();
}

void TfrmEdit_A0_1::Clear1Click()
{
    if (Busy || inFileDialog_ || !MayDiscardText())
        return;
    rtxtLum->clear();
    rtxtLum->document()->setModified(false);
    lblStatus->clear();
    lblStatus->adjustSize();
}

void TfrmEdit_A0_1::Schliessen1Click()
{
    close();
}

void TfrmEdit_A0_1::reject()
{
    if (Busy || inFileDialog_ || !MayDiscardText())
        return;
    QDialog::reject();
}

bool TfrmEdit_A0_1::MayDiscardText()
{
    if (!rtxtLum->document()->isModified())
        return true;
    return platform::Ask("Achtung!",
                         "Der Text wurde geändert und noch nicht gespeichert. Die Änderungen gehen dabei verloren. "
                         "Trotzdem fortfahren?",
                         platform::MsgIcon::Warning, platform::MsgAnswer::No);
}

void TfrmEdit_A0_1::SelectCharacter(int index)
{
    QTextCursor cursor(rtxtLum->document());
    cursor.setPosition(index);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    rtxtLum->setTextCursor(cursor);
    rtxtLum->ensureCursorVisible();
}

void TfrmEdit_A0_1::SelectRestOfLine(int index)
{
    QTextCursor cursor(rtxtLum->document());
    cursor.setPosition(index);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    rtxtLum->setTextCursor(cursor);
    rtxtLum->ensureCursorVisible();
}

bool TfrmEdit_A0_1::eventFilter(QObject* watched, QEvent* event)
{
    // Shift+Enter starts a new line as Enter does, never a line break inside
    // a line, which the text layout does not know
    if (watched == rtxtLum && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ShiftModifier)) {
            QKeyEvent plain(QEvent::KeyPress, key->key(), key->modifiers() & ~Qt::ShiftModifier, key->text(),
                            key->isAutoRepeat(), ushort(key->count()));
            QCoreApplication::sendEvent(rtxtLum, &plain);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmEdit_A0_1::keyPressEvent(QKeyEvent* event)
{
    // Esc does not close the editor: the window has no cancel button
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
