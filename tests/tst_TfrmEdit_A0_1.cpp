// The editor window through its widgets: its look and menu, the colour of
// each line as the learner types and edits, caret, selection, view and undo
// untouched by the colouring, plain-text paste, opening and saving through
// the file dialogs with every box it shows, the refusals that select the
// offending character or line, the question before unsaved text is lost, and
// the way in from the main window.

#include "app/u_Main.h"
#include "app/u_Select.h"
#include "editor/widgets/u_Edit_a0_1_Window.h"
#include "platform/Ansi.h"
#include "storage/u_Fa0_2.h"
#include "support/Files.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/WindowTesting.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include <algorithm>
#include <random>

// where the editor lets its far lines' layout objects go (the Qt its window
// was built for), the test sees into the document's block map
#if QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#include <private/qtextdocument_p.h>
#define LUMERIX_FREE_BLOCK_LAYOUTS 1
#endif

using namespace platform;

namespace {

// Whether the block still holds anything of a layout. Asking the block for
// its layout would make one, so where the editor deletes layout objects the
// document's own entry for the block is read: any layout object counts, even
// an empty one. Elsewhere a cleared layout (no lines, no formats) counts as
// none.
bool HoldsLayout(const QTextBlock& block)
{
#ifdef LUMERIX_FREE_BLOCK_LAYOUTS
    return QTextDocumentPrivate::get(block)->blockMap().fragment(block.fragmentIndex())->layout != nullptr;
#else
    const QTextLayout* layout = block.layout();
    return layout->lineCount() != 0 || !layout->formats().isEmpty();
#endif
}

const QString kLoaded = describe(QStringLiteral("Hinweis."),
                                 QString::fromUtf8("Die Vokabeln wurden erfolgreich geladen."), MsgIcon::Information);
const QString kSaved =
    describe(QStringLiteral("Hinweis."), QString::fromUtf8("Die Vokabeln wurden erfolgreich gespeichert."),
             MsgIcon::Information);
const QString kReserved = describe(
    QStringLiteral("Fehler!"),
    QString::fromUtf8("Bitte entfernen Sie sämmtliche reservierten Zeichen aus ihrer Eingabe ([ : ], [ # ], [ ; ])."),
    MsgIcon::Error);
const QString kNoVocabulary =
    describe(QStringLiteral("Fehler!"),
             QString::fromUtf8("Es wurden keine Vokabeln (inclusive Übersetzungen)gefunden."), MsgIcon::Error);
const QString kQuestion = describe(QStringLiteral("Fehler!"),
                                   QString::fromUtf8("Es wurde Eine Vokabeln ohne Übersetzungen gefunden. Fortfahren?"),
                                   MsgIcon::Information, MsgButtons::YesNo);
const QString kForeign = describe(QStringLiteral("Fehler!"),
                                  QString::fromUtf8("Das markierte Zeichen kann in Vokabeldateien nicht gespeichert "
                                                    "werden. Bitte entfernen oder ersetzen Sie es."),
                                  MsgIcon::Error);
const QString kTranslationFirst =
    describe(QStringLiteral("Fehler!"),
             QString::fromUtf8("Vor der markierten Übersetzung steht kein Wort. Bitte schreiben Sie das Wort in "
                               "eine eigene Zeile über seine Übersetzungen."),
             MsgIcon::Error);
const QString kUnsaved =
    describe(QStringLiteral("Achtung!"),
             QString::fromUtf8("Der Text wurde geändert und noch nicht gespeichert. Die Änderungen gehen dabei "
                               "verloren. Trotzdem fortfahren?"),
             MsgIcon::Warning, MsgButtons::YesNo);

// The boxes shown, each as one line; a question also says its default button.
QStringList Boxes(const ScriptedMessageBoxes& boxes)
{
    QStringList lines;
    for (const MessageRequest& r : boxes.shown) {
        lines << describe(r);
        if (r.buttons == MsgButtons::YesNo)
            lines << (r.defaultButton == MsgAnswer::Yes ? QStringLiteral("default Yes") : QStringLiteral("default No"));
    }
    return lines;
}

// The editor's text, one "\n" per line break, every character as it is.
QString Text(const TfrmEdit_A0_1& editor)
{
    QString text = editor.rtxtLum->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

// How a line shows: "red bold", "black", "blue", "none" for an empty line;
// anything else is spelt out so that a test failure says what went wrong.
// The line is laid out as for showing it first, which is when it is coloured.
QString Colour(const QTextBlock& block)
{
    block.document()->documentLayout()->blockBoundingRect(block);
    const QList<QTextLayout::FormatRange> ranges = block.layout()->formats();
    if (block.length() <= 1)
        return ranges.isEmpty() ? QStringLiteral("none") : QStringLiteral("formats on an empty line");
    if (ranges.size() != 1 || ranges[0].start != 0 || ranges[0].length != block.length() - 1)
        return QStringLiteral("%1 ranges, not the whole line").arg(ranges.size());
    const QTextCharFormat& f = ranges[0].format;
    const QColor colour = f.foreground().color();
    const bool bold = f.fontWeight() == QFont::Bold;
    if (f.fontItalic() || f.fontUnderline() || f.fontStrikeOut())
        return QStringLiteral("styled");
    if (colour == QColor(255, 0, 0) && bold)
        return QStringLiteral("red bold");
    if (colour == QColor(0, 0, 0) && !bold)
        return QStringLiteral("black");
    if (colour == QColor(0, 0, 255) && !bold)
        return QStringLiteral("blue");
    return colour.name() + (bold ? QStringLiteral(" bold") : QString());
}

QString Colour(const TfrmEdit_A0_1& editor, int line)
{
    return Colour(editor.rtxtLum->document()->findBlockByNumber(line));
}

// The colours of the whole-text pass: each line by its first characters.
QString ColourOfLine(const QString& line)
{
    if (line.isEmpty())
        return QStringLiteral("none");
    if (line.startsWith(QLatin1String("//")))
        return QStringLiteral("blue");
    if (line.startsWith(QLatin1Char(' ')))
        return QStringLiteral("black");
    return QStringLiteral("red bold");
}

// How a line looks on screen, from the pixels of its row in the editor's
// painted view: "red", "blue", "black", or "none" when nothing is drawn.
QString Painted(TfrmEdit_A0_1& editor, const QTextBlock& block)
{
    const QImage view = editor.rtxtLum->viewport()->grab().toImage();
    const QRect row = editor.rtxtLum->cursorRect(QTextCursor(block));
    int red = 0, blue = 0, dark = 0;
    for (int y = std::max(0, row.top()); y <= std::min(view.height() - 1, row.bottom()); ++y) {
        for (int x = 0; x < view.width(); ++x) {
            const QColor c = view.pixelColor(x, y);
            red += c.red() > 160 && c.green() < 90 && c.blue() < 90;
            blue += c.blue() > 160 && c.red() < 90 && c.green() < 90;
            dark += c.red() < 90 && c.green() < 90 && c.blue() < 90;
        }
    }
    if (red > 0 && blue == 0)
        return QStringLiteral("red");
    if (blue > 0 && red == 0)
        return QStringLiteral("blue");
    if (red == 0 && blue == 0)
        return dark > 0 ? QStringLiteral("black") : QStringLiteral("none");
    return QStringLiteral("red and blue");
}

// The painted colour of a line of this text.
QString PaintedColourOfLine(const QString& line)
{
    const QString colour = ColourOfLine(line);
    return colour == QStringLiteral("red bold") ? QStringLiteral("red") : colour;
}

// Every character of Windows-1252 that a learner can type: all assigned
// printable characters but the reserved ":", "#" and ";".
QString TypeableAnsi()
{
    std::string bytes;
    for (int b = 0x20; b <= 0xFF; ++b) {
        if (b == ':' || b == '#' || b == ';' || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90
            || b == 0x9D)
            continue;
        bytes += char(b);
    }
    return QString::fromUtf8(Utf8FromAnsi(bytes));
}

// Types text key by key, each key carrying its character. A character that
// no key gives (the soft hyphen) arrives as a paste would bring it.
void TypeText(QPlainTextEdit* edit, const QString& text)
{
    for (const QChar c : text) {
        if (!c.isPrint()) {
            edit->insertPlainText(QString(c));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QApplication::sendEvent(edit, &release);
    }
}

enum class Path { CloseMenu, CloseBox, Clear, Open };

}  // namespace

Q_DECLARE_METATYPE(Path)

class tst_TfrmEdit_A0_1 : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void window();
    void typingColoursTheLine_data();
    void typingColoursTheLine();
    void coloursMatchTheWholeTextPassAfterEveryEdit();
    void colouringLeavesCaretSelectionAndViewAlone();
    void undoAndRedoStepThroughEditsOnly();
    void shownLinesAreColouredWhereverTheViewGoes();
    void linesFarFromTheViewGiveUpTheirLayout();
    void composedTextKeepsItsLookInAColouredLine();
    void pasteArrivesAsPlainText();
    void shiftEnterStartsANewLine();
    void escapeKeepsTheWindow();

    void openThenCancelledOpen();
    void openAtAnEntry_data();
    void openAtAnEntry();
    void failedOpenKeepsTheText();
    void openedWordShownAsAnotherLineIsTold_data();
    void openedWordShownAsAnotherLineIsTold();
    void saveRefusals_data();
    void saveRefusals();
    void questionAnsweredYesSaves();
    void savedTextWithWordsLeftOutStaysUnsaved_data();
    void savedTextWithWordsLeftOutStaysUnsaved();
    void saveAndReopen_data();
    void saveAndReopen();
    void iniRefusesOtherScripts();
    void rightToLeftLineKeepsItsSpace();
    void clearKeepsTheTitle();
    void unsavedTextQuestion_data();
    void unsavedTextQuestion();

    void mainWindowOpensTheEditor();

private:
    QTemporaryDir* dir_ = nullptr;
    QString savedCurrent_;
    QString path(const QString& name) const { return dir_->filePath(name); }
};

void tst_TfrmEdit_A0_1::init()
{
    dir_ = new QTemporaryDir;
    QVERIFY(dir_->isValid());
    savedCurrent_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_->path()));
}

void tst_TfrmEdit_A0_1::cleanup()
{
    QDir::setCurrent(savedCurrent_);
    delete dir_;
    dir_ = nullptr;
}

void tst_TfrmEdit_A0_1::window()
{
    TfrmEdit_A0_1 editor;
    QCOMPARE(editor.windowTitle(), QStringLiteral("Editor a0.1"));
    QCOMPARE(editor.BaseCaption, QStringLiteral("Editor a0.1"));
    QVERIFY(!editor.Busy);
    QCOMPARE(editor.pos(), QPoint(520, 154));
    QCOMPARE(editor.minimumSize(), editor.maximumSize());
    QCOMPARE(editor.palette().color(QPalette::Window), editor.palette().color(QPalette::Button));
    QCOMPARE(editor.font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(editor.font().pixelSize(), 11);

    // the controls stand in the client area below the menu bar
    const int menu = editor.MainMenu1->height();
    QCOMPARE(editor.size(), QSize(274, menu + 345));
    QCOMPARE(QRect(editor.rtxtLum->mapTo(&editor, QPoint(0, 0)), editor.rtxtLum->size()),
             QRect(8, menu + 12, 257, 313));
    QCOMPARE(editor.lblStatus->mapTo(&editor, QPoint(0, 0)), QPoint(8, menu + 328));
    QCOMPARE(editor.lblStatus->text(), QString());
    QCOMPARE(editor.lblStatus->textFormat(), Qt::PlainText);
    QCOMPARE(editor.rtxtLum->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(editor.rtxtLum->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(editor.rtxtLum->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(Text(editor), QString());

    // one menu "Datei" with the fixed captions, no shortcut keys
    QCOMPARE(editor.MainMenu1->actions().size(), 1);
    QCOMPARE(editor.Datei1->title(), QStringLiteral("Datei"));
    QStringList items;
    for (QAction* a : editor.Datei1->actions()) {
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QVERIFY(a->shortcut().isEmpty());
    }
    QCOMPARE(items, (QStringList{QString::fromUtf8("Öffnen"), QStringLiteral("Speichern unter"), QStringLiteral("-"),
                                 QStringLiteral("Fenster leeren"), QStringLiteral("-"), QStringLiteral("Schliessen")}));

    editor.resize(400, 500);  // size changes are refused
    QCOMPARE(editor.size(), QSize(274, menu + 345));
}

void tst_TfrmEdit_A0_1::typingColoursTheLine_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("typedAtStart");  // after Home
    QTest::addColumn<QString>("colour");
    QTest::newRow("word") << "Haus"
                          << ""
                          << "red bold";
    QTest::newRow("translation") << " house"
                                 << ""
                                 << "black";
    QTest::newRow("comment") << "//Tiere"
                             << ""
                             << "blue";
    QTest::newRow("space in front of a word") << "Haus"
                                              << " "
                                              << "black";
    QTest::newRow("// in front of a word") << "Haus"
                                           << "//"
                                           << "blue";
    QTest::newRow("// in front of a translation") << " house"
                                                  << "//"
                                                  << "blue";
    QTest::newRow("space then // stays a translation") << "//x"
                                                       << " "
                                                       << "black";
    QTest::newRow("tab in front of a word") << "Haus"
                                            << "\t"
                                            << "red bold";
}

void tst_TfrmEdit_A0_1::typingColoursTheLine()
{
    QFETCH(QString, typed);
    QFETCH(QString, typedAtStart);
    QFETCH(QString, colour);
    TfrmEdit_A0_1 editor;
    editor.rtxtLum->setPlainText(QStringLiteral("Baum\n tree\n"));
    editor.rtxtLum->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor.rtxtLum, typed);
    if (!typedAtStart.isEmpty()) {
        QTest::keyClick(editor.rtxtLum, Qt::Key_Home);
        QTest::keyClicks(editor.rtxtLum, typedAtStart);
    }
    QCOMPARE(Colour(editor, 2), colour);
    QCOMPARE(Colour(editor, 0), QStringLiteral("red bold"));
    QCOMPARE(Colour(editor, 1), QStringLiteral("black"));
}

void tst_TfrmEdit_A0_1::coloursMatchTheWholeTextPassAfterEveryEdit()
{
    // random insertions and removals anywhere, by the program and by keys;
    // after each one every line shows what colouring the whole text gives
    TfrmEdit_A0_1 editor;
    editor.rtxtLum->setPlainText(QStringLiteral("Haus\n house\n// Tiere\n\nBaum\n tree"));
    std::mt19937 random(99);
    const QString pieces[] = {QStringLiteral(" "),   QStringLiteral("/"), QStringLiteral("//"),
                              QStringLiteral("\n"),  QStringLiteral("x"), QStringLiteral("Wort\n Übersetzung\n"),
                              QStringLiteral("\n//")};
    QTextDocument* document = editor.rtxtLum->document();
    for (int step = 0; step < 400; ++step) {
        QTextCursor cursor(document);
        const int end = document->characterCount() - 1;
        cursor.setPosition(int(random() % unsigned(end + 1)));
        switch (random() % 4) {
        case 0: {
            const int to = std::min(end, cursor.position() + int(random() % 6));
            cursor.setPosition(to, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            break;
        }
        case 1:
            editor.rtxtLum->setTextCursor(cursor);
            QTest::keyClick(editor.rtxtLum, random() % 2 ? Qt::Key_Backspace : Qt::Key_Delete);
            break;
        default:
            cursor.insertText(pieces[random() % std::size(pieces)]);
            break;
        }
        for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
            QCOMPARE(Colour(b), ColourOfLine(b.text()));
    }
}

void tst_TfrmEdit_A0_1::colouringLeavesCaretSelectionAndViewAlone()
{
    TfrmEdit_A0_1 editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("Wort%1").arg(i) << QStringLiteral(" translation%1").arg(i);
    editor.rtxtLum->setPlainText(lines.join(QLatin1Char('\n')));

    // a selection in the middle of the text, the view scrolled to it
    QTextDocument* document = editor.rtxtLum->document();
    QTextCursor selection(document->findBlockByNumber(300));
    selection.setPosition(selection.position() + 2);
    selection.setPosition(document->findBlockByNumber(303).position() + 3, QTextCursor::KeepAnchor);
    editor.rtxtLum->setTextCursor(selection);
    editor.rtxtLum->centerCursor();
    QCoreApplication::processEvents();
    const int anchor = editor.rtxtLum->textCursor().anchor();
    const int position = editor.rtxtLum->textCursor().position();
    const int vertical = editor.rtxtLum->verticalScrollBar()->value();
    QVERIFY(vertical > 0);

    // the program changes another line's kind twice: recoloured, nothing moves
    QTextCursor elsewhere(document->findBlockByNumber(320));
    elsewhere.insertText(QStringLiteral("//"));
    QCOMPARE(Colour(editor, 320), QStringLiteral("blue"));
    elsewhere.setPosition(document->findBlockByNumber(320).position());
    elsewhere.setPosition(elsewhere.position() + 2, QTextCursor::KeepAnchor);
    elsewhere.removeSelectedText();
    QCOMPARE(Colour(editor, 320), QStringLiteral("red bold"));
    QCoreApplication::processEvents();
    QCOMPARE(editor.rtxtLum->textCursor().anchor(), anchor);
    QCOMPARE(editor.rtxtLum->textCursor().position(), position);
    QCOMPARE(editor.rtxtLum->verticalScrollBar()->value(), vertical);

    // the learner types at the caret: the caret moves on by what was typed only
    QTextCursor caret(document->findBlockByNumber(301));
    editor.rtxtLum->setTextCursor(caret);
    const int viewBefore = editor.rtxtLum->verticalScrollBar()->value();
    QTest::keyClicks(editor.rtxtLum, QStringLiteral("//"));
    QCOMPARE(Colour(editor, 301), QStringLiteral("blue"));
    QCOMPARE(editor.rtxtLum->textCursor().position(), caret.position());
    QVERIFY(!editor.rtxtLum->textCursor().hasSelection());
    QCOMPARE(editor.rtxtLum->verticalScrollBar()->value(), viewBefore);
}

void tst_TfrmEdit_A0_1::undoAndRedoStepThroughEditsOnly()
{
    TfrmEdit_A0_1 editor;
    QTest::keyClicks(editor.rtxtLum, QStringLiteral("Haus"));
    QTest::keyClick(editor.rtxtLum, Qt::Key_Home);
    QTest::keyClick(editor.rtxtLum, Qt::Key_Space);
    QCOMPARE(Colour(editor, 0), QStringLiteral("black"));

    QTest::keyClick(editor.rtxtLum, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Text(editor), QStringLiteral("Haus"));
    QCOMPARE(Colour(editor, 0), QStringLiteral("red bold"));
    QTest::keyClick(editor.rtxtLum, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Text(editor), QStringLiteral(" Haus"));
    QCOMPARE(Colour(editor, 0), QStringLiteral("black"));

    // two edits, two steps back to the empty text: colouring added none
    QTest::keyClick(editor.rtxtLum, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(editor.rtxtLum, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Text(editor), QString());
    QVERIFY(!editor.rtxtLum->document()->isUndoAvailable());
    QVERIFY(!editor.rtxtLum->document()->isModified());
}

// Lines are coloured as they are shown: in a long text the lines at its end
// show coloured after opening, a line changed while far out of view shows
// its new colour once scrolled to, and a change is told (to screen readers
// among others) as exactly what was typed, whatever was coloured meanwhile.
void tst_TfrmEdit_A0_1::shownLinesAreColouredWhereverTheViewGoes()
{
    TStrArray2D table;
    for (int entry = 0; entry < 3000; ++entry)
        table.push_back({"Wort" + std::to_string(entry), "word" + std::to_string(entry)});
    for (int lesson = 0; lesson < 30; ++lesson)
        table.push_back({"1x" + std::to_string(lesson * 200), "// Lektion " + std::to_string(lesson)});
    TfrmEdit_A0_1 editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.PutTable(table);
    QCoreApplication::processEvents();
    QTextDocument* document = editor.rtxtLum->document();
    QVERIFY(document->blockCount() > 6000);

    const auto expectShown = [&](int first, int last) {
        for (int line = first; line <= last; ++line) {
            const QTextBlock block = document->findBlockByNumber(line);
            QCOMPARE(Painted(editor, block), PaintedColourOfLine(block.text()));
        }
    };
    // the view is at the end, where the caret is
    const int end = document->blockCount() - 1;
    expectShown(end - 8, end - 1);

    QList<QList<int>> told;
    connect(document, &QTextDocument::contentsChange, &editor, [&](int from, int removed, int added) {
        told << QList<int>{from, removed, added};
    });
    // far out of view: a word becomes a comment, a translation a word
    QCOMPARE(document->findBlockByNumber(1).text(), QStringLiteral("Wort0"));
    QCOMPARE(document->findBlockByNumber(2).text(), QStringLiteral(" word0"));
    QTextCursor far(document->findBlockByNumber(1));
    far.insertText(QStringLiteral("//"));
    far.setPosition(document->findBlockByNumber(2).position());
    far.deleteChar();
    const int second = document->findBlockByNumber(1).position();
    const int third = document->findBlockByNumber(2).position();
    QCOMPARE(told, (QList<QList<int>>{{second, 0, 2}, {third, 1, 0}}));

    editor.rtxtLum->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    QCOMPARE(Painted(editor, document->findBlockByNumber(1)), QStringLiteral("blue"));
    QCOMPARE(Painted(editor, document->findBlockByNumber(2)), QStringLiteral("red"));
    expectShown(0, 8);

    // a key typed in a line just coloured is told as that key alone
    told.clear();
    const int fifth = document->findBlockByNumber(4).position();
    editor.rtxtLum->setTextCursor(QTextCursor(document->findBlockByNumber(4)));
    QTest::keyClicks(editor.rtxtLum, QStringLiteral("//"));
    QCOMPARE(told, (QList<QList<int>>{{fifth, 0, 1}, {fifth + 1, 0, 1}}));
    QCoreApplication::processEvents();
    QCOMPARE(Painted(editor, document->findBlockByNumber(4)), QStringLiteral("blue"));

    // halfway down by the scroll bar: the lines there show coloured too
    editor.rtxtLum->verticalScrollBar()->setValue(end / 2);
    QCoreApplication::processEvents();
    const int top = editor.rtxtLum->cursorForPosition(QPoint(0, 0)).blockNumber();
    QVERIFY(top > 1000);
    expectShown(top, top + 8);
}

// Paging through a long text leaves no layout or colours behind on the lines
// far from the view; lines shown again are coloured again, and a selection
// and undo across those lines work as on any other: the colours given up are
// told to nobody and leave no step to undo.
void tst_TfrmEdit_A0_1::linesFarFromTheViewGiveUpTheirLayout()
{
    QStringList lines;
    for (int i = 0; i < 5000; ++i) {
        if (i % 50 == 0)
            lines << QStringLiteral("// Lektion %1").arg(i / 50);
        lines << QStringLiteral("Wort%1").arg(i) << QStringLiteral(" word%1").arg(i);
    }
    const QString original = lines.join(QLatin1Char('\n'));
    TfrmEdit_A0_1 editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.rtxtLum->setPlainText(original);
    QTextDocument* document = editor.rtxtLum->document();
    const int end = document->blockCount() - 1;
    QScrollBar* bar = editor.rtxtLum->verticalScrollBar();

    // a word at the top becomes a comment, then the caret goes down to the
    // end page by page
    QTest::keyClick(editor.rtxtLum, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(editor.rtxtLum, Qt::Key_Down);
    QTest::keyClicks(editor.rtxtLum, QStringLiteral("//"));
    const int anchor = editor.rtxtLum->textCursor().position();
    for (int page = 0; page <= end && editor.rtxtLum->textCursor().blockNumber() < end; ++page) {
        QTest::keyClick(editor.rtxtLum, Qt::Key_PageDown);
        QCoreApplication::processEvents();
    }
    QCOMPARE(editor.rtxtLum->textCursor().blockNumber(), end);
    QCOMPARE(bar->value(), bar->maximum());

    // far from the view and from the caret: no layout, no shaping, no colours
    for (int line = 500; line <= end - 2000; line += 97)
        QVERIFY2(!HoldsLayout(document->findBlockByNumber(line)), qPrintable(QString::number(line)));
    // near the view: laid out and coloured still
    const QTextBlock shown = editor.rtxtLum->cursorForPosition(QPoint(0, 0)).block();
    QVERIFY(HoldsLayout(shown));
    QVERIFY(shown.layout()->lineCount() == 1 && !shown.layout()->formats().isEmpty());
    // the scroll bar still goes by every line
    QCOMPARE(document->documentLayout()->documentSize().height(), qreal(end + 1));

    // back in the middle by the scroll bar: coloured again
    bar->setValue(end / 2);
    QCoreApplication::processEvents();
    const int top = editor.rtxtLum->cursorForPosition(QPoint(0, 0)).blockNumber();
    QCOMPARE(top, end / 2);
    for (int line = top; line <= top + 8; ++line) {
        const QTextBlock block = document->findBlockByNumber(line);
        QCOMPARE(Painted(editor, block), PaintedColourOfLine(block.text()));
    }

    // a selection from the top to the end is replaced by one key, told as
    // exactly that, and undone in two steps back to the text as it was
    QTextCursor selection(document);
    selection.setPosition(anchor);
    editor.rtxtLum->setTextCursor(selection);
    QTest::keyClick(editor.rtxtLum, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    const int selected = document->characterCount() - 1 - anchor;
    QCOMPARE(editor.rtxtLum->textCursor().selectedText().size(), selected);
    QList<QList<int>> told;
    connect(document, &QTextDocument::contentsChange, &editor, [&](int from, int removed, int added) {
        told << QList<int>{from, removed, added};
    });
    QTest::keyClicks(editor.rtxtLum, QStringLiteral("x"));
    QCOMPARE(told, (QList<QList<int>>{{anchor, selected, 1}}));
    QCOMPARE(document->blockCount(), 2);
    QTest::keyClick(editor.rtxtLum, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(editor.rtxtLum, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Text(editor), original);
    QVERIFY(!document->isUndoAvailable());
}

// Text an input method is composing shows as the input method formats it,
// while the rest of its line keeps the line's colour; once committed, the
// whole line has its colour.
void tst_TfrmEdit_A0_1::composedTextKeepsItsLookInAColouredLine()
{
    TfrmEdit_A0_1 editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTest::keyClicks(editor.rtxtLum, QStringLiteral("Haus"));
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    QInputMethodEvent composing(QString::fromUtf8("tür"),
                                {QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, 3, underlined)});
    QCoreApplication::sendEvent(editor.rtxtLum, &composing);
    QCoreApplication::processEvents();

    const QTextBlock line = editor.rtxtLum->document()->firstBlock();
    editor.rtxtLum->document()->documentLayout()->blockBoundingRect(line);
    QCOMPARE(line.layout()->preeditAreaText(), QString::fromUtf8("tür"));
    bool composedUnderlined = false, wordRed = false;
    for (const QTextLayout::FormatRange& range : line.layout()->formats()) {
        const bool red = range.format.foreground().color() == QColor(255, 0, 0);
        if (range.start >= 4) {
            QVERIFY2(!red, "the composed text is not the word's");
            composedUnderlined |= range.start == 4 && range.length == 3 && range.format.fontUnderline();
        } else {
            QCOMPARE(range.start + range.length, 4);
            wordRed |= red && range.format.fontWeight() == QFont::Bold;
        }
    }
    QVERIFY(composedUnderlined);
    QVERIFY(wordRed);

    QInputMethodEvent committed;
    committed.setCommitString(QString::fromUtf8("tür"));
    QCoreApplication::sendEvent(editor.rtxtLum, &committed);
    QCOMPARE(Text(editor), QString::fromUtf8("Haustür"));
    QCOMPARE(Colour(editor, 0), QStringLiteral("red bold"));
}

void tst_TfrmEdit_A0_1::pasteArrivesAsPlainText()
{
    TfrmEdit_A0_1 editor;
    auto* rich = new QMimeData;
    rich->setHtml(QStringLiteral("<i style=\"color:#00ff00\">Haus</i><br><u> house</u>"));
    rich->setText(QStringLiteral("Haus\n house"));
    QGuiApplication::clipboard()->setMimeData(rich);
    QTest::keyClick(editor.rtxtLum, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Text(editor), QStringLiteral("Haus\n house"));
    for (QTextBlock b = editor.rtxtLum->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            QVERIFY(!f.hasProperty(QTextFormat::ForegroundBrush));
            QVERIFY(!f.fontItalic() && !f.fontUnderline());
        }
    }
    QCOMPARE(Colour(editor, 0), QStringLiteral("red bold"));
    QCOMPARE(Colour(editor, 1), QStringLiteral("black"));
}

void tst_TfrmEdit_A0_1::shiftEnterStartsANewLine()
{
    TfrmEdit_A0_1 editor;
    QTest::keyClicks(editor.rtxtLum, QStringLiteral("Haus"));
    QTest::keyClick(editor.rtxtLum, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(editor.rtxtLum, QStringLiteral(" house"));
    QCOMPARE(editor.rtxtLum->document()->blockCount(), 2);
    QCOMPARE(Text(editor), QStringLiteral("Haus\n house"));
    QCOMPARE(Colour(editor, 1), QStringLiteral("black"));
}

void tst_TfrmEdit_A0_1::escapeKeepsTheWindow()
{
    TfrmEdit_A0_1 editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTest::keyClick(editor.rtxtLum, Qt::Key_Escape);
    QVERIFY(editor.isVisible());
}

// A card of the card list opens in its file with its entry selected: the
// entry of its word, or (a card turned around) the entry with its translation.
void tst_TfrmEdit_A0_1::openAtAnEntry_data()
{
    QTest::addColumn<QString>("wort");
    QTest::addColumn<QString>("uebersetzung");
    QTest::addColumn<QString>("markiert");
    QTest::newRow("a word") << "Katze"
                            << "" << QString::fromUtf8("Katze\u2029 cat\u2029 puss");
    QTest::newRow("the second entry of a word, by its translation") << "Hund"
                                                                    << "hound" << QString::fromUtf8("Hund\u2029 hound");
    QTest::newRow("not there: nothing selected") << "Maus"
                                                 << ""
                                                 << "";
}

void tst_TfrmEdit_A0_1::openAtAnEntry()
{
    QFETCH(QString, wort);
    QFETCH(QString, uebersetzung);
    QFETCH(QString, markiert);
    ScriptedMessageBoxes boxes;
    const QString file = path(QStringLiteral("tiere.lum"));
    const TStrArray2D table{{"Hund", "dog"}, {"Katze", "cat", "puss"}, {"Hund", "hound"}, {"1x0", "// Tiere"}};
    QVERIFY(u_Fa0_2::Save2File(QFile::encodeName(file).toStdString(), table));
    TfrmEdit_A0_1 editor;
    editor.show();
    QVERIFY(
        editor.EintragOeffnen(QFile::encodeName(file).toStdString(), wort.toStdString(), uebersetzung.toStdString()));
    QCOMPARE(editor.rtxtLum->textCursor().selectedText(), markiert);
    QCOMPARE(editor.windowTitle(), QStringLiteral("Editor a0.1 - ") + file);
    QVERIFY(!editor.rtxtLum->document()->isModified());
    QCOMPARE(Boxes(boxes), QStringList());  // no note that the file was read
}

void tst_TfrmEdit_A0_1::openThenCancelledOpen()
{
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    const QString file = path(QStringLiteral("tiere.lum"));
    const TStrArray2D table{{"Hund", "dog"}, {"Katze", "cat", "puss"}, {"1x0", "// Tiere  "}, {"2x3", "X"}};
    QVERIFY(u_Fa0_2::Save2File(QFile::encodeName(file).toStdString(), table));

    TfrmEdit_A0_1 editor;
    editor.rtxtLum->setPlainText(QStringLiteral("alt"));
    editor.rtxtLum->document()->setModified(false);
    // while the file goes in, the label says so and the commands wait
    QStringList whileLoading;
    connect(editor.rtxtLum->document(), &QTextDocument::contentsChanged, &editor,
            [&] { whileLoading << editor.lblStatus->text() + (editor.Busy ? QStringLiteral(" busy") : QString()); });
    dialogs.answers << QStringList{file};
    editor.ffnen2->trigger();

    QCOMPARE(dialogs.requests.size(), 1);
    QCOMPARE(dialogs.requests[0].kind, FileDialogKind::OpenOne);
    QCOMPARE(dialogs.requests[0].startFolder, QDir::currentPath());
    QCOMPARE(Text(editor), QStringLiteral("// Tiere  \nHund\n dog\n\nKatze\n cat\n puss"));
    QVERIFY(!whileLoading.isEmpty());
    QCOMPARE(whileLoading.first(), QStringLiteral("Lade... busy"));
    QCOMPARE(editor.windowTitle(), QStringLiteral("Editor a0.1 - ") + file);
    QCOMPARE(editor.lblStatus->text(), QString());
    QVERIFY(!editor.Busy);
    QCOMPARE(editor.rtxtLum->textCursor().position(), Text(editor).size());
    QVERIFY(!editor.rtxtLum->textCursor().hasSelection());
    QVERIFY(!editor.rtxtLum->document()->isModified());
    QVERIFY(!editor.rtxtLum->document()->isUndoAvailable());
    QCOMPARE(Boxes(boxes), QStringList{kLoaded});
    QCOMPARE(Colour(editor, 0), QStringLiteral("blue"));
    QCOMPARE(Colour(editor, 1), QStringLiteral("red bold"));
    QCOMPARE(Colour(editor, 2), QStringLiteral("black"));
    QCOMPARE(Colour(editor, 3), QStringLiteral("none"));

    // a second Open, cancelled: the text stays, the title loses the name
    editor.ffnen2->trigger();
    QCOMPARE(dialogs.requests.size(), 2);
    QCOMPARE(Text(editor), QStringLiteral("// Tiere  \nHund\n dog\n\nKatze\n cat\n puss"));
    QCOMPARE(editor.windowTitle(), QStringLiteral("Editor a0.1"));
    QCOMPARE(Boxes(boxes), QStringList{kLoaded});
}

void tst_TfrmEdit_A0_1::failedOpenKeepsTheText()
{
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    const QString file = path(QStringLiteral("kaputt.lum"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a vocabulary file");
    f.close();

    TfrmEdit_A0_1 editor;
    editor.rtxtLum->setPlainText(QStringLiteral("Haus\n house"));
    editor.rtxtLum->document()->setModified(false);
    dialogs.answers << QStringList{file};
    editor.ffnen2->trigger();
    QCOMPARE(Text(editor), QStringLiteral("Haus\n house"));
    QCOMPARE(editor.windowTitle(), QStringLiteral("Editor a0.1"));
    QVERIFY(!boxes.shown.isEmpty());
    QCOMPARE(describe(boxes.shown.last()),
             describe(QStringLiteral("Fehler!"), QString::fromUtf8("Die Vokabeln konnten NICHT eingelesen werden."),
                      MsgIcon::Error));
}

void tst_TfrmEdit_A0_1::openedWordShownAsAnotherLineIsTold_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("told");  // empty: nothing after the loaded box
    QTest::newRow("a word beginning with //")
        << QByteArray("Haus;house\r\n//T\xFCr;door\r\n")
        << QString::fromUtf8("Der Eintrag „//Tür“ kann im Editor nicht so gezeigt werden, wie er ist: Sein Wort "
                             "beginnt mit „//“ und erscheint als Kommentar. Bitte ändern Sie das Wort, bevor Sie "
                             "speichern, sonst wird der Eintrag nicht richtig gespeichert.");
    QTest::newRow("a word beginning with a space")
        << QByteArray("\" Haus\";house\r\n")
        << QString::fromUtf8("Der Eintrag „ Haus“ kann im Editor nicht so gezeigt werden, wie er ist: Sein Wort "
                             "beginnt mit einem Leerzeichen und erscheint als Übersetzung. Bitte ändern Sie das Wort, "
                             "bevor Sie speichern, sonst wird der Eintrag nicht richtig gespeichert.");
    QTest::newRow("comments stay comments") << QByteArray("#// Tiere\r\nHaus;//house\r\n") << QString();
    // the editor cannot save these characters: said when the list is opened, not at the first save
    const char* reserved = "Zeile %1 („%2“) enthält das Zeichen „%3“. Die Zeichen „:“, „#“ und „;“ kann der Editor "
                           "nicht speichern, auch nicht in Kommentaren. Bitte entfernen Sie sie, bevor Sie speichern, "
                           "sonst kann die Liste nicht gespeichert werden.";
    QTest::newRow("a header row") << QByteArray("#Deutsch;Englisch\r\nHaus;house\r\n")
                                  << QString::fromUtf8(reserved).arg(QStringLiteral("1"),
                                                                     QStringLiteral("//Deutsch;Englisch"),
                                                                     QStringLiteral(";"));
    QTest::newRow("a comment with a colon")
        << QByteArray("Haus;house\r\n#Hinweis: Tiere\r\nHund;dog\r\n")
        << QString::fromUtf8(reserved).arg(QStringLiteral("3"), QStringLiteral("//Hinweis: Tiere"),
                                           QStringLiteral(":"));
    QTest::newRow("a # inside a comment")
        << QByteArray("Haus;house\r\n#// Nr. #2\r\n")
        << QString::fromUtf8(reserved).arg(QStringLiteral("3"), QStringLiteral("// Nr. #2"), QStringLiteral("#"));
}

// A list from elsewhere may hold a word the editor shows as a comment or a
// translation: opening it says which entry, before anything is saved.
void tst_TfrmEdit_A0_1::openedWordShownAsAnotherLineIsTold()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, told);
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    const QString file = path(QStringLiteral("liste.csv"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(list);
    f.close();

    TfrmEdit_A0_1 editor;
    dialogs.answers << QStringList{file};
    editor.ffnen2->trigger();
    QCOMPARE(editor.windowTitle(), QStringLiteral("Editor a0.1 - ") + file);
    QStringList expected{kLoaded};
    if (!told.isEmpty())
        expected << describe(QStringLiteral("Achtung!"), told, MsgIcon::Warning);
    QCOMPARE(Boxes(boxes), expected);
}

void tst_TfrmEdit_A0_1::saveRefusals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<MsgAnswer>>("answers");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("selectionStart");  // -1: the caret stays at the end
    QTest::addColumn<int>("selectionEnd");

    const QList<MsgAnswer> none;
    QTest::newRow(": in the third line") << "a\n b\nc:d" << none << QStringList{kReserved} << 6 << 7;
    QTest::newRow("furthest first occurrence wins") << "a;b:c" << none << QStringList{kReserved} << 3 << 4;
    QTest::newRow("# in a comment") << "Haus\n house\n// a#b" << none << QStringList{kReserved} << 16 << 17;
    QTest::newRow("comments only") << "// nur Kommentar\n\n" << none << QStringList{kNoVocabulary} << -1 << -1;
    QTest::newRow("empty text") << "" << none << QStringList{kNoVocabulary} << -1 << -1;
    QTest::newRow("question answered No") << "Haus\nBaum\n tree" << QList<MsgAnswer>{MsgAnswer::No}
                                          << QStringList{kQuestion, QStringLiteral("default Yes")} << -1 << -1;
    QTest::newRow("last word alone, No") << "Haus\n house\nBaum" << QList<MsgAnswer>{MsgAnswer::No}
                                         << QStringList{kQuestion, QStringLiteral("default Yes")} << -1 << -1;
    QTest::newRow("only a word, Yes") << "Haus" << QList<MsgAnswer>{MsgAnswer::Yes}
                                      << QStringList{kQuestion, QStringLiteral("default Yes"), kNoVocabulary} << -1
                                      << -1;
    QTest::newRow("translation before the first word")
        << "//c\n house\nHaus\n h" << none << QStringList{kTranslationFirst} << 4 << 10;
    // other scripts are taken; a reserved character after them is marked where it stands
    QTest::newRow(": after Cyrillic") << QString::fromUtf8("дом:x\n y") << none << QStringList{kReserved} << 3 << 4;
    QTest::newRow("# after an emoji") << QString::fromUtf8("Haus\n 😀#") << none << QStringList{kReserved} << 8 << 9;
    QTest::newRow("half a surrogate pair, before a reserved one")
        << QStringLiteral("a:b\n") + QChar(0xD800) + QStringLiteral("x") << none << QStringList{kForeign} << 4 << 5;
}

void tst_TfrmEdit_A0_1::saveRefusals()
{
    QFETCH(QString, text);
    QFETCH(QList<MsgAnswer>, answers);
    QFETCH(QStringList, boxes);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    ScriptedMessageBoxes shown;
    shown.answers = answers;
    ScriptedFileDialogs dialogs;

    TfrmEdit_A0_1 editor;
    editor.rtxtLum->setPlainText(text);
    editor.rtxtLum->moveCursor(QTextCursor::End);
    editor.ffnen1->trigger();

    QCOMPARE(Boxes(shown), boxes);
    QVERIFY(dialogs.requests.isEmpty());  // nothing saved
    QCOMPARE(Text(editor), text);
    QCOMPARE(editor.windowTitle(), QStringLiteral("Editor a0.1"));
    const QTextCursor cursor = editor.rtxtLum->textCursor();
    if (selectionStart < 0) {
        QVERIFY(!cursor.hasSelection());
        QCOMPARE(cursor.position(), text.size());
    } else {
        QCOMPARE(cursor.selectionStart(), selectionStart);
        QCOMPARE(cursor.selectionEnd(), selectionEnd);
    }
}

void tst_TfrmEdit_A0_1::questionAnsweredYesSaves()
{
    // Yes drops the word without translations; the comment after it comes
    // back at its place
    ScriptedMessageBoxes boxes;
    boxes.answers << MsgAnswer::Yes;
    ScriptedFileDialogs dialogs;
    const QString file = path(QStringLiteral("neu"));
    dialogs.answers << QStringList{file};
    TfrmEdit_A0_1 editor;
    editor.rtxtLum->setPlainText(QStringLiteral("Haus\n// Bäume\nBaum\n tree"));
    editor.ffnen1->trigger();
    QCOMPARE(Boxes(boxes), (QStringList{kQuestion, QStringLiteral("default Yes"), kSaved}));
    QCOMPARE(dialogs.requests.size(), 1);
    QCOMPARE(dialogs.requests[0].kind, FileDialogKind::Save);
    QCOMPARE(dialogs.requests[0].startFolder, QDir::currentPath());
    QCOMPARE(Text(editor), QString::fromUtf8("Haus\n// Bäume\nBaum\n tree"));

    TStrArray2D table;
    QVERIFY(u_Fa0_2::LoadFromFile(QFile::encodeName(file + QStringLiteral(".lum")).toStdString(), table));
    QCOMPARE(table, (TStrArray2D{{"Baum", "tree"}, {"1x0", "// B\xC3\xA4ume"}}));
}

void tst_TfrmEdit_A0_1::savedTextWithWordsLeftOutStaysUnsaved_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("leftOut");
    QTest::addColumn<QString>("status");
    QTest::newRow("last word without translations")
        << "Hund\n dog\nMaus" << 1 << QString::fromUtf8("1 Wort ohne Übersetzung nicht gespeichert");
    QTest::newRow("three words without translations")
        << "Haus\nMaus\nHund\n dog\nKatze" << 3 << QString::fromUtf8("3 Wörter ohne Übersetzung nicht gespeichert");
    QTest::newRow("nothing left out") << "Hund\n dog" << 0 << QString();
}

// Words let go on the question are not in the file but still in the editor:
// the text does not count as saved, the status label says how many are
// missing, and closing asks before they are lost.
void tst_TfrmEdit_A0_1::savedTextWithWordsLeftOutStaysUnsaved()
{
    QFETCH(QString, typed);
    QFETCH(int, leftOut);
    QFETCH(QString, status);
    ScriptedMessageBoxes boxes;
    for (int i = 0; i < leftOut; ++i)
        boxes.answers << MsgAnswer::Yes;
    boxes.answers << MsgAnswer::Ok << MsgAnswer::No;  // saved; No to losing the text
    ScriptedFileDialogs dialogs;
    const QString file = path(QStringLiteral("tiere.lum"));
    dialogs.answers << QStringList{file};
    TfrmEdit_A0_1 editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    TypeText(editor.rtxtLum, typed);

    editor.ffnen1->trigger();
    QStringList expected;
    for (int i = 0; i < leftOut; ++i)
        expected << kQuestion << QStringLiteral("default Yes");
    QCOMPARE(Boxes(boxes), expected << kSaved);
    TStrArray2D table;
    QVERIFY(u_Fa0_2::LoadFromFile(QFile::encodeName(file).toStdString(), table));
    QCOMPARE(table, (TStrArray2D{{"Hund", "dog"}}));
    QCOMPARE(Text(editor), typed);
    QCOMPARE(editor.lblStatus->text(), status);
    // the whole text shows within the window
    QVERIFY(editor.lblStatus->mapTo(&editor, QPoint(editor.lblStatus->width(), 0)).x() <= editor.width());
    QCOMPARE(editor.lblStatus->width(), editor.lblStatus->sizeHint().width());

    boxes.shown.clear();
    editor.Schliessen1->trigger();
    QCOMPARE(Boxes(boxes), leftOut > 0 ? (QStringList{kUnsaved, QStringLiteral("default No")}) : QStringList());
    QCOMPARE(editor.isVisible(), leftOut > 0);
    QCOMPARE(Text(editor), typed);
    if (leftOut == 0)
        return;

    // the status stays while the text is the one saved, and goes once it changes
    QCoreApplication::processEvents();
    QCOMPARE(editor.lblStatus->text(), status);
    QTest::keyClick(editor.rtxtLum, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(editor.rtxtLum, Qt::Key_X);
    QCOMPARE(editor.lblStatus->text(), QString());
    QTest::keyClick(editor.rtxtLum, Qt::Key_Backspace);
    QCOMPARE(Text(editor), typed);
    QCOMPARE(editor.lblStatus->text(), QString());
}

void tst_TfrmEdit_A0_1::saveAndReopen_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("seed");
    for (const char* extension : {".lum", ".ini"}) {
        QTest::addRow("%s, every typeable character", extension) << QString::fromLatin1(extension) << 0;
        QTest::addRow("%s, control characters in a comment", extension) << QString::fromLatin1(extension) << -1;
        if (QByteArrayView(extension) == ".lum")
            QTest::addRow("%s, every script, typed and from an input method", extension)
                << QString::fromLatin1(extension) << -2;
        for (int seed = 1; seed <= 3; ++seed)
            QTest::addRow("%s, generated text %d", extension, seed) << QString::fromLatin1(extension) << seed;
    }
}

void tst_TfrmEdit_A0_1::saveAndReopen()
{
    QFETCH(QString, extension);
    QFETCH(int, seed);
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    TfrmEdit_A0_1 editor;

    QString text;
    if (seed == -2) {
        TypeText(editor.rtxtLum, QString::fromUtf8("собака\n пёс\nθάλασσα\n ΣΊΣΥΦΟΣ ς\nשלום\n "));
        QInputMethodEvent composed;  // what an input method hands over at the end
        composed.setCommitString(QString::fromUtf8("猫 ねこ 😀"));
        QCoreApplication::sendEvent(editor.rtxtLum, &composed);
        text = QString::fromUtf8("собака\n пёс\nθάλασσα\n ΣΊΣΥΦΟΣ ς\nשלום\n 猫 ねこ 😀");
        QCOMPARE(Text(editor), text);
    } else if (seed < 0) {
        // no key gives them, but a file may hold them: they come back as they were
        std::string controls = "// ";
        for (int b = 1; b < 0x20; ++b) {
            if (b != '\r' && b != '\n')
                controls += char(b);
        }
        controls += "\x7F\x81\x8D\x8F\x90\x9D.";
        text = QString::fromUtf8(Utf8FromAnsi(controls)) + QStringLiteral("\nHaus\n house");
        editor.rtxtLum->setPlainText(text);
        QCOMPARE(Text(editor), text);
    } else if (seed == 0) {
        // typed key by key: every character the files hold arrives and returns
        const QString all = TypeableAnsi();
        TypeText(editor.rtxtLum, QStringLiteral("// ") + all);
        QTest::keyClick(editor.rtxtLum, Qt::Key_Return);
        TypeText(editor.rtxtLum, QString::fromUtf8("Grüße€„“‚‘ß") + all);
        QTest::keyClick(editor.rtxtLum, Qt::Key_Return);
        TypeText(editor.rtxtLum, QStringLiteral(" x") + all);
        text = QStringLiteral("// ") + all + QString::fromUtf8("\nGrüße€„“‚‘ß") + all + QStringLiteral("\n x") + all;
        QCOMPARE(Text(editor), text);
    } else {
        // words, translations, comments and blank lines in any order that
        // gives every word a translation
        std::mt19937 random{unsigned(seed)};
        const QString words[] = {QString::fromUtf8("Äpfel"),   QStringLiteral("Haus"), QString::fromUtf8("Straße"),
                                 QString::fromUtf8("„Zitat“"), QStringLiteral("1y2"),  QString::fromUtf8("Preis €")};
        const QString translations[] = {QStringLiteral(" apple"), QString::fromUtf8(" café"), QStringLiteral(" street"),
                                        QString::fromUtf8(" ‘quote’"), QStringLiteral(" //not a comment")};
        const QString others[] = {QStringLiteral("// Kommentar  "), QStringLiteral("//"), QString(),
                                  QString::fromUtf8("// Œuvre ™")};
        QStringList lines;
        for (int entry = 0; entry < 40; ++entry) {
            while (random() % 3 == 0)
                lines << others[random() % std::size(others)];
            lines << words[random() % std::size(words)];
            for (int t = 1 + int(random() % 3); t > 0; --t) {
                lines << translations[random() % std::size(translations)];
                if (random() % 4 == 0)
                    lines << others[random() % std::size(others)];
            }
        }
        lines << QStringLiteral("// Ende");
        text = lines.join(QLatin1Char('\n'));
        editor.rtxtLum->setPlainText(text);
    }

    const QString file = path(QStringLiteral("vokabeln") + extension);
    dialogs.answers << QStringList{file};
    editor.ffnen1->trigger();
    QCOMPARE(Boxes(boxes), QStringList{kSaved});
    QVERIFY(QFile::exists(file));
    QCOMPARE(editor.windowTitle(), QStringLiteral("Editor a0.1"));  // saving leaves the title alone
    QVERIFY(!editor.rtxtLum->document()->isModified());

    editor.Clear1->trigger();  // saved text goes without a question
    QCOMPARE(Text(editor), QString());
    dialogs.answers << QStringList{file};
    editor.ffnen2->trigger();
    QCOMPARE(Boxes(boxes), (QStringList{kSaved, kLoaded}));
    QCOMPARE(Text(editor), text);
    QCOMPARE(editor.windowTitle(), QStringLiteral("Editor a0.1 - ") + file);
}

// A list in another script saved as .ini: refused naming the character, the
// old file as it was; the same list goes into a .lum.
void tst_TfrmEdit_A0_1::iniRefusesOtherScripts()
{
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    const QString ini = path(QStringLiteral("alt.ini"));
    writeFile(ini, QByteArray("old bytes"));
    TfrmEdit_A0_1 editor;
    editor.rtxtLum->setPlainText(QString::fromUtf8("Haus\n house\nHund\n собака"));
    dialogs.answers << QStringList{ini};
    editor.ffnen1->trigger();
    const QStringList refused{
        describe(QStringLiteral("Fehler (@u_Fa0_1, Save2File) !"),
                 QString::fromUtf8("Das Zeichen „с“ (U+0441) kann in einer .ini-Datei nicht "
                                   "gespeichert werden, da diese nur den Zeichensatz Windows-1252 "
                                   "kennt. Eine .lum-Datei kann es aufnehmen: Bitte speichern Sie "
                                   "die Vokabeln als .lum-Datei."),
                 MsgIcon::Error),
        describe(QStringLiteral("Fehler!"), QString::fromUtf8("Die Vokabeln konnten NICHT gespeichert werden."),
                 MsgIcon::Error)};
    QCOMPARE(Boxes(boxes), refused);
    QCOMPARE(contentOf(ini), QByteArray("old bytes"));

    const QString lum = path(QStringLiteral("neu.lum"));
    dialogs.answers << QStringList{lum};
    editor.ffnen1->trigger();
    TStrArray2D read;
    QVERIFY(u_Fa0_2::LoadFromFile(QFile::encodeName(lum).toStdString(), read));
    QVERIFY(read == (TStrArray2D{{"Haus", "house"}, {"Hund", "собака"}}));
}

// A translation in a right-to-left script keeps its leading space at the left,
// where every translation line has it.
void tst_TfrmEdit_A0_1::rightToLeftLineKeepsItsSpace()
{
    TfrmEdit_A0_1 editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.rtxtLum->setPlainText(QString::fromUtf8("Frieden\n שלום\n سلام"));
    for (int line = 1; line <= 2; ++line) {
        const QTextBlock block = editor.rtxtLum->document()->findBlockByNumber(line);
        QCOMPARE(block.textDirection(), Qt::LeftToRight);
        QTextCursor cursor(block);  // before the space
        const int before = editor.rtxtLum->cursorRect(cursor).left();
        cursor.movePosition(QTextCursor::Right);  // after it, before the word
        QVERIFY2(editor.rtxtLum->cursorRect(cursor).left() > before, qPrintable(block.text()));
    }
}

void tst_TfrmEdit_A0_1::clearKeepsTheTitle()
{
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    const QString file = path(QStringLiteral("a.lum"));
    QVERIFY(u_Fa0_2::Save2File(QFile::encodeName(file).toStdString(), {{"Haus", "house"}}));
    TfrmEdit_A0_1 editor;
    dialogs.answers << QStringList{file};
    editor.ffnen2->trigger();
    QCOMPARE(Text(editor), QStringLiteral("Haus\n house"));

    editor.Clear1->trigger();
    QCOMPARE(Text(editor), QString());
    QCOMPARE(editor.windowTitle(), QStringLiteral("Editor a0.1 - ") + file);
    QCOMPARE(Boxes(boxes), QStringList{kLoaded});
}

void tst_TfrmEdit_A0_1::unsavedTextQuestion_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<MsgAnswer>("answer");
    const struct {
        const char* name;
        Path path;
    } paths[] = {{"Schliessen", Path::CloseMenu},
                 {"close box", Path::CloseBox},
                 {"Fenster leeren", Path::Clear},
                 {"Öffnen", Path::Open}};
    for (const auto& p : paths) {
        QTest::addRow("%s, unchanged text", p.name) << p.path << false << MsgAnswer::No;
        QTest::addRow("%s, changed text, Yes", p.name) << p.path << true << MsgAnswer::Yes;
        QTest::addRow("%s, changed text, No", p.name) << p.path << true << MsgAnswer::No;
    }
}

void tst_TfrmEdit_A0_1::unsavedTextQuestion()
{
    QFETCH(Path, path);
    QFETCH(bool, changed);
    QFETCH(MsgAnswer, answer);
    ScriptedMessageBoxes boxes;
    boxes.answers << answer;
    ScriptedFileDialogs dialogs;  // every Open is cancelled

    TfrmEdit_A0_1 editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.rtxtLum->setPlainText(QStringLiteral("Haus\n house"));  // as if opened
    editor.rtxtLum->document()->setModified(false);
    if (changed) {
        editor.rtxtLum->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor.rtxtLum, QStringLiteral(" home"));
    }
    const QString before = Text(editor);

    switch (path) {
    case Path::CloseMenu:
        editor.Schliessen1->trigger();
        break;
    case Path::CloseBox:
        editor.close();
        break;
    case Path::Clear:
        editor.Clear1->trigger();
        break;
    case Path::Open:
        editor.ffnen2->trigger();
        break;
    }

    const bool goesOn = !changed || answer == MsgAnswer::Yes;
    const QStringList question{kUnsaved, QStringLiteral("default No")};
    QCOMPARE(Boxes(boxes), changed ? question : QStringList());
    switch (path) {
    case Path::CloseMenu:
    case Path::CloseBox:
        QCOMPARE(editor.isVisible(), !goesOn);
        QCOMPARE(Text(editor), before);
        break;
    case Path::Clear:
        QCOMPARE(Text(editor), goesOn ? QString() : before);
        QVERIFY(editor.isVisible());
        break;
    case Path::Open:
        QCOMPARE(dialogs.requests.size(), goesOn ? 1 : 0);
        QCOMPARE(Text(editor), before);
        QVERIFY(editor.isVisible());
        break;
    }
    if (!goesOn)
        QVERIFY(editor.rtxtLum->document()->isModified());  // still asked about next time
}

void tst_TfrmEdit_A0_1::mainWindowOpensTheEditor()
{
    TfrmMain main;
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QPointer<TfrmEdit_A0_1> opened;
    bool mainHidden = false;
    // once the editor is the modal window: look at it and close it (given
    // up after a few seconds, so that a failing test cannot hang)
    int polls = 0;
    bool reachedByGlobal = false;
    QString title;
    std::function<void()> whenEditor = [&] {
        auto* editor = qobject_cast<TfrmEdit_A0_1*>(QApplication::activeModalWidget());
        if (!editor) {
            if (++polls < 500)
                QTimer::singleShot(10, qApp, whenEditor);
            return;
        }
        opened = editor;
        mainHidden = !main.isVisible();
        reachedByGlobal = frmEdit_A0_1 == editor;
        title = editor->windowTitle();
        editor->Schliessen1->trigger();
    };
    WhenModal([&](QWidget* modal) {
        auto* select = qobject_cast<TfrmSelect*>(modal);
        QVERIFY(select);
        QCOMPARE(select->ListBox->item(0)->text(), QStringLiteral("Editor a0.1"));
        QTimer::singleShot(10, qApp, whenEditor);
        select->cmdOk->click();
    });
    QTest::mouseClick(main.cmdEdit, Qt::LeftButton);
    QVERIFY(polls < 500);
    QVERIFY(mainHidden);
    QVERIFY(reachedByGlobal);
    QCOMPARE(title, QStringLiteral("Editor a0.1"));
    QVERIFY(opened.isNull());  // released after it closed
    QCOMPARE(frmEdit_A0_1, nullptr);
    QVERIFY(main.isVisible());
}

QTEST_MAIN(tst_TfrmEdit_A0_1)
#include "tst_TfrmEdit_A0_1.moc"
