/*
 * Shows the cards of the list with their progress in a table that can be searched, filtered and
 * sorted, with the current card's history beneath it, and lets the learner act on the selected
 * cards. The constructor only builds the controls. FormShow, run at the first show, opens the
 * store, builds the list model liste_ and starts two worker threads whose results return to the
 * window's thread through queued calls. Until then liste_ is null, so the handlers test it first.
 * Changes in the search fields go to liste_, and its reset and the table's selection signals bring
 * the count, the history and the buttons up to date.
 */
#include "training/widgets/u_Karten.h"

#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "storage/uDialogs.h"
#include "storage/uVokabeldatei.h"
#include "training/progress/uJournal.h"
#include "training/scheduler/uFSRS.h"
#include "training/uAbgleich.h"
#include "training/uEinstellungen.h"
#include "training/uKartenliste.h"
#include "training/widgets/uFormat_List.h"
#include "training/widgets/uLernstandMeldung.h"
#include "training/widgets/u_List.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

TfrmKarten* frmKarten = nullptr;

namespace {

using uLernstand::Eingriff;
using uLernstand::Richtung;

// Holds the one function that opens the editor, shared by every window of this class. As a static
// inside the function it is created at first use, so it can be set at any point of the program's
// start. It is empty until SetEditorOeffnen fills it.
TfrmKarten::EditorOeffnen& editorOeffnen()
{
    static TfrmKarten::EditorOeffnen oeffnen;
    return oeffnen;
}

// Fixed to German whatever the system is set to, so numbers match the German texts around them:
// 12345 becomes "12.345".
const QLocale& deutsch()
{
    static const QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}

// No value means that the card had no interval at that point. Only exactly 1 takes the singular: 1
// gives "1 Tag", 0 gives "0 Tage" and 12 gives "12 Tage".
QString intervall(std::optional<int> tage)
{
    if (!tage)
        return QStringLiteral("neu");
    return *tage == 1 ? QStringLiteral("1 Tag") : QStringLiteral("%1 Tage").arg(*tage);
}

QString noteName(uFSRS::Note note)
{
    switch (note) {
    case uFSRS::Note::Again:
        return QStringLiteral("nicht gewusst");
    case uFSRS::Note::Hard:
        return QStringLiteral("schwer");
    case uFSRS::Note::Good:
        return QStringLiteral("gewusst");
    case uFSRS::Note::Easy:
        return QStringLiteral("leicht");
    }
    // Reached only by a value outside the named grades; the column then stays empty.
    return {};
}

// The history uses the same words as the captions of the actions made in the constructor. They are
// written out separately there, so a change of wording has to be made in both places.
QString eingriffName(Eingriff eingriff)
{
    switch (eingriff) {
    case Eingriff::Zurueckstellen:
        return QString::fromUtf8("Zurückstellen");
    case Eingriff::Zurueckholen:
        return QString::fromUtf8("Zurückholen");
    case Eingriff::NeuLernen:
        return QStringLiteral("Neu lernen");
    case Eingriff::HeuteFaellig:
        return QString::fromUtf8("Heute fällig");
    }
    return {};
}

// A button for an action, with its key in the tooltip and for screen readers.
QPushButton* aktionsKnopf(QWidget* parent, const char* name, QAction* aktion, const QString& wozu)
{
    auto* knopf = new QPushButton(aktion->text(), parent);
    knopf->setObjectName(QString::fromLatin1(name));
    // The shortcut is read once, here, so the action must already have its key when the button is
    // made; a key changed later would not reach the tooltip or the description.
    const QString taste = aktion->shortcut().toString(QKeySequence::NativeText);
    knopf->setToolTip(wozu + QStringLiteral(" (") + taste + QLatin1Char(')'));
    knopf->setAccessibleDescription(wozu + QStringLiteral(", Taste ") + taste);
    // The click only triggers the action, so button, shortcut and context menu share one path. The
    // enabled state does not follow by itself: AktionenFreigeben copies it from the action to the
    // button.
    QObject::connect(knopf, &QPushButton::clicked, aktion, &QAction::trigger);
    return knopf;
}

// A label named name; with a buddy, its access key gives that control the focus.
QLabel* beschriftung(QWidget* parent, const char* name, const QString& text = QString(), QWidget* buddy = nullptr)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // A label with a buddy keeps the default format, and its "&" marks the access key. The others
    // receive changing text, which plain text shows literally instead of reading it as markup.
    if (buddy)
        label->setBuddy(buddy);
    else
        label->setTextFormat(Qt::PlainText);
    return label;
}

// What the search field does, for a screen reader, before the count of the cards found.
const char* const kSuchhinweis = "Findet Karten, deren Frage oder eine Antwort den Text enthält; Groß- und "
                                 "Kleinschreibung und Akzente zählen nicht";

QAction* aktion(QWidget* parent, const char* name, const QString& text, const QKeySequence& taste)
{
    auto* a = new QAction(text, parent);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(taste);
    a->setShortcutContext(Qt::WindowShortcut);
    // Being the action's parent is not enough: its shortcut works only once the action is added to
    // a widget. With the window context set above, it then acts wherever the focus is in the
    // window.
    parent->addAction(a);
    return a;
}

}  // namespace

// Replaces the function for windows already open too, because cmdEditorClick looks it up at each
// click. An empty function switches the opening off.
void TfrmKarten::SetEditorOeffnen(EditorOeffnen oeffnen)
{
    editorOeffnen() = std::move(oeffnen);
}

// Builds and connects the controls without reading any data; the store and the cards come in
// FormShow. The order matters in places: actions before their buttons, and labels after the
// control they give the focus to.
TfrmKarten::TfrmKarten(QWidget* parent, const QString& datei) : QDialog(parent), datei_(datei)
{
    setObjectName(QStringLiteral("frmKarten"));
    setWindowTitle(QStringLiteral("Karten"));
    setAccessibleName(windowTitle());
    setAccessibleDescription(QString::fromUtf8(
        "Alle Karten der Liste mit ihrem Fortschritt. Alt+S: suchen, Alt+K: die Karten, Alt+V: der Verlauf der "
        "Karte, Alt+Z: zurückstellen, Alt+H: zurückholen, Alt+L: neu lernen, Alt+T: heute fällig, Alt+E: im Editor "
        "öffnen, Alt+X: exportieren, Esc: schließen"));
    resize(1000, 640);

    edtSuche = new QLineEdit(this);
    edtSuche->setObjectName(QStringLiteral("edtSuche"));
    edtSuche->setClearButtonEnabled(true);
    edtSuche->setAccessibleName(QStringLiteral("Suchen"));
    edtSuche->setAccessibleDescription(QString::fromUtf8(kSuchhinweis));
    lblSuche = beschriftung(this, "lblSuche", QStringLiteral("&Suchen:"), edtSuche);
    lblTreffer = beschriftung(this, "lblTreffer");

    // Makes one filter box. Toggling it runs the whole search again, which does nothing as long as
    // there is no list.
    auto kasten = [this](const char* name, const char* text, const char* beschreibung) {
        auto* box = new QCheckBox(QString::fromUtf8(text), this);
        box->setObjectName(QString::fromLatin1(name));
        box->setAccessibleDescription(QString::fromUtf8(beschreibung));
        connect(box, &QCheckBox::toggled, this, &TfrmKarten::Suchen);
        return box;
    };
    chkFaellig = kasten("chkFaellig", "&Fällig", "Nur Karten, die heute oder früher fällig waren");
    chkUeberfaellig = kasten("chkUeberfaellig", "Ü&berfällig", "Nur Karten, die vor heute fällig waren");
    chkNeu = kasten("chkNeu", "&Neu", "Nur Karten, die noch nie beantwortet wurden");
    chkZurueckgestellt = kasten("chkZurueckgestellt", "Zurück&gestellt", "Nur zurückgestellte Karten");
    cboFach = new QComboBox(this);
    cboFach->setObjectName(QStringLiteral("cboFach"));
    // The item data carries the box number, with 0 for all boxes; Suchen passes it on as the
    // filter. The signal is connected only after filling, since the first item added changes the
    // current index.
    cboFach->addItem(QString::fromUtf8("Alle Fächer"), 0);
    for (int fach = 1; fach <= uKarteikasten::kFaecher; ++fach)
        cboFach->addItem(QStringLiteral("Fach %1").arg(fach), fach);
    cboFach->setAccessibleName(QStringLiteral("Fach"));
    lblFach = beschriftung(this, "lblFach", QStringLiteral("F&ach:"), cboFach);
    connect(cboFach, &QComboBox::currentIndexChanged, this, &TfrmKarten::Suchen);

    // Stays empty here: FormShow fills it from the model's column headings, so that both always
    // carry the same names.
    cboSortierung = new QComboBox(this);
    cboSortierung->setObjectName(QStringLiteral("cboSortierung"));
    cboSortierung->setAccessibleName(QStringLiteral("Sortieren nach"));
    lblSortierung = beschriftung(this, "lblSortierung", QStringLiteral("S&ortieren nach:"), cboSortierung);
    chkAbsteigend = new QCheckBox(QStringLiteral("absteigen&d"), this);
    chkAbsteigend->setObjectName(QStringLiteral("chkAbsteigend"));
    chkAbsteigend->setAccessibleDescription(QStringLiteral("Sortiert vom größten zum kleinsten Wert"));

    grdKarten = new QTableView(this);
    grdKarten->setObjectName(QStringLiteral("grdKarten"));
    grdKarten->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdKarten->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdKarten->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control instead of walking through its cells, which would
    // hold a keyboard user in a long list.
    grdKarten->setTabKeyNavigation(false);
    grdKarten->setWordWrap(false);
    grdKarten->verticalHeader()->setVisible(false);
    // rows of one height, so that a million of them cost the view nothing to lay out
    grdKarten->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdKarten->verticalHeader()->setDefaultSectionSize(grdKarten->fontMetrics().height() + 6);
    grdKarten->horizontalHeader()->setSectionsClickable(true);
    grdKarten->setAccessibleName(QStringLiteral("Karten"));
    // The context menu consists of the actions added to the table itself, which happens further
    // down. "Exportieren" is left out there, as it concerns the rows shown and not a chosen card.
    grdKarten->setContextMenuPolicy(Qt::ActionsContextMenu);
    lblKarten = beschriftung(this, "lblKarten", QStringLiteral("&Karten:"), grdKarten);

    lstVerlauf = new QTreeWidget(this);
    lstVerlauf->setObjectName(QStringLiteral("lstVerlauf"));
    lstVerlauf->setRootIsDecorated(false);
    lstVerlauf->setHeaderLabels({QStringLiteral("Zeit"), QStringLiteral("Art"), QStringLiteral("Note"),
                                 QStringLiteral("Intervall vorher"), QStringLiteral("Intervall nachher"),
                                 QString::fromUtf8("Gerät")});
    lstVerlauf->setAccessibleName(QStringLiteral("Verlauf der Karte"));
    lblVerlauf = beschriftung(this, "lblVerlauf", QStringLiteral("&Verlauf der Karte:"), lstVerlauf);
    lblAbruf = beschriftung(this, "lblAbruf");

    mnuZurueckstellen = aktion(this, "mnuZurueckstellen", QString::fromUtf8("Zurückstellen"), QKeySequence("Alt+Z"));
    mnuZurueckholen = aktion(this, "mnuZurueckholen", QString::fromUtf8("Zurückholen"), QKeySequence("Alt+H"));
    mnuNeuLernen = aktion(this, "mnuNeuLernen", QStringLiteral("Neu lernen"), QKeySequence("Alt+L"));
    mnuHeuteFaellig = aktion(this, "mnuHeuteFaellig", QString::fromUtf8("Heute fällig"), QKeySequence("Alt+T"));
    mnuEditor = aktion(this, "mnuEditor", QString::fromUtf8("Im Editor öffnen"), QKeySequence("Alt+E"));
    mnuExportieren = aktion(this, "mnuExportieren", QStringLiteral("Exportieren"), QKeySequence("Alt+X"));
    for (QAction* a : {mnuZurueckstellen, mnuZurueckholen, mnuNeuLernen, mnuHeuteFaellig, mnuEditor})
        grdKarten->addAction(a);
    cmdZurueckstellen = aktionsKnopf(this, "cmdZurueckstellen", mnuZurueckstellen,
                                     QString::fromUtf8("Die gewählten Karten werden nicht mehr abgefragt"));
    cmdZurueckholen = aktionsKnopf(this, "cmdZurueckholen", mnuZurueckholen,
                                   QString::fromUtf8("Die gewählten Karten werden wieder abgefragt"));
    cmdNeuLernen = aktionsKnopf(this, "cmdNeuLernen", mnuNeuLernen,
                                QString::fromUtf8("Die gewählten Karten beginnen von vorn als neue Karten"));
    cmdHeuteFaellig = aktionsKnopf(this, "cmdHeuteFaellig", mnuHeuteFaellig,
                                   QString::fromUtf8("Die gewählten Karten sind heute fällig"));
    cmdEditor = aktionsKnopf(this, "cmdEditor", mnuEditor,
                             QString::fromUtf8("Öffnet die Datei der Karte im Editor, ihr Eintrag markiert"));
    cmdExportieren = aktionsKnopf(this, "cmdExportieren", mnuExportieren,
                                  QString::fromUtf8("Speichert die gezeigten Karten als CSV-Datei"));
    cmdClose = new QPushButton(QString::fromUtf8("Schließen"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in the search
    // field could then press one of them. The action buttons are treated the same way below.
    cmdClose->setAutoDefault(false);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton* knopf :
         {cmdZurueckstellen, cmdZurueckholen, cmdNeuLernen, cmdHeuteFaellig, cmdEditor, cmdExportieren})
        knopf->setAutoDefault(false);

    connect(mnuZurueckstellen, &QAction::triggered, this, [this] { Eingreifen(Eingriff::Zurueckstellen); });
    connect(mnuZurueckholen, &QAction::triggered, this, [this] { Eingreifen(Eingriff::Zurueckholen); });
    connect(mnuNeuLernen, &QAction::triggered, this, [this] { Eingreifen(Eingriff::NeuLernen); });
    connect(mnuHeuteFaellig, &QAction::triggered, this, [this] { Eingreifen(Eingriff::HeuteFaellig); });
    connect(mnuEditor, &QAction::triggered, this, &TfrmKarten::cmdEditorClick);
    connect(mnuExportieren, &QAction::triggered, this, &TfrmKarten::cmdExportierenClick);
    connect(edtSuche, &QLineEdit::textChanged, this, &TfrmKarten::Suchen);

    auto* oben = new QGridLayout;
    oben->addWidget(lblSuche, 0, 0);
    oben->addWidget(edtSuche, 0, 1, 1, 4);
    oben->addWidget(lblTreffer, 0, 5, 1, 3);
    auto* filter = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{chkFaellig, chkUeberfaellig, chkNeu, chkZurueckgestellt, lblFach,
                                                      cboFach, lblSortierung, cboSortierung, chkAbsteigend})
        filter->addWidget(w);
    filter->addStretch();
    auto* tabelle = new QWidget(this);
    auto* tabelleLayout = new QVBoxLayout(tabelle);
    tabelleLayout->setContentsMargins(0, 0, 0, 0);
    tabelleLayout->addWidget(lblKarten);
    tabelleLayout->addWidget(grdKarten);
    auto* verlauf = new QWidget(this);
    auto* verlaufLayout = new QVBoxLayout(verlauf);
    verlaufLayout->setContentsMargins(0, 0, 0, 0);
    verlaufLayout->addWidget(lblVerlauf);
    verlaufLayout->addWidget(lstVerlauf);
    verlaufLayout->addWidget(lblAbruf);
    auto* teiler = new QSplitter(Qt::Vertical, this);
    teiler->addWidget(tabelle);
    teiler->addWidget(verlauf);
    // Extra height is shared 3 to 1: of 400 additional pixels the table takes about 300 and the
    // history about 100.
    teiler->setStretchFactor(0, 3);
    teiler->setStretchFactor(1, 1);
    auto* knoepfe = new QHBoxLayout;
    for (QPushButton* knopf :
         {cmdZurueckstellen, cmdZurueckholen, cmdNeuLernen, cmdHeuteFaellig, cmdEditor, cmdExportieren})
        knoepfe->addWidget(knopf);
    knoepfe->addStretch();
    knoepfe->addWidget(cmdClose);
    auto* fenster = new QVBoxLayout(this);
    fenster->addLayout(oben);
    fenster->addLayout(filter);
    fenster->addWidget(teiler, 1);
    fenster->addLayout(knoepfe);
    // With no list and no store yet, this turns all the actions and their buttons off until
    // FormShow has something to act on.
    AktionenFreigeben();
}

// The flag is set before the joins so that the threads can finish early. Both must have ended
// before the members go, because they read the store and the list through plain pointers. Queued
// results not yet delivered are dropped by Qt together with the window.
TfrmKarten::~TfrmKarten()
{
    abbrechen_ = true;
    if (kennzahlenFaden_.joinable())
        kennzahlenFaden_.join();
    if (indexFaden_.joinable())
        indexFaden_.join();
    // Cleared only when it still points to this window, so that a pointer to another one is left
    // as it is.
    if (frmKarten == this)
        frmKarten = nullptr;
}

void TfrmKarten::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show event also comes when the window is restored. Running FormShow again would build a
    // second list and assign to thread members that may still be joinable, which ends the program.
    if (gezeigt_)
        return;
    gezeigt_ = true;
    FormShow();
}

void TfrmKarten::FormShow()
{
    // Read once and used for the list, the interventions and the recall probability, so that they
    // all reckon with the same day.
    heute_ = platform::Today();
    // the reading of every card below checks the cards' table on its way
    lernstand_ = uLernstand::Lernstand::FuerAlleKarten(datei_);
    // the other installations' answers are taken in before the cards are read
    uAbgleich::Anschliessen(*lernstand_, heute_);
    // Both messages come after the pass over the shared folder: the second reports on that very
    // pass, and the first then tells the state the store is in by now.
    uLernstandMeldung::Melden(*lernstand_);
    uLernstandMeldung::AbgleichMelden(*lernstand_);
    TStrArray2D set;
    // Without a training set the window stays open with "0 Karten". liste_ remains null, so
    // searching, sorting and the actions have no effect.
    if (!uFormat::BuildTrainingSetFromList(set)) {
        TrefferZeigen();
        edtSuche->setFocus();
        return;
    }
    // The list leaves its unique_ptr here and is owned by the window through setParent on the next
    // line. The set is moved into it and must not be used afterwards.
    liste_ = uKartenliste::Kartenliste::Aufbauen(std::move(set), uFormat::ListOptions(), *lernstand_, heute_).release();
    liste_->setParent(this);
    grdKarten->setModel(liste_);
    // The items are added in column order, so an item's index equals its column number.
    // SortierungGeaendert and the click on a heading rely on this.
    for (int spalte = 0; spalte < liste_->columnCount(); ++spalte)
        cboSortierung->addItem(liste_->headerData(spalte, Qt::Horizontal).toString(), spalte);
    grdKarten->horizontalHeader()->setSortIndicatorShown(true);
    // Section -1 shows no arrow: until the learner picks a column, the cards stand in the list's
    // own order.
    grdKarten->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grdKarten->setColumnWidth(uKartenliste::SpalteFrage, 180);
    grdKarten->setColumnWidth(uKartenliste::SpalteAntworten, 220);
    // a click on a heading sorts, and the choice below follows it
    connect(grdKarten->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int spalte) {
        // Worked out before the controls change. A new column starts ascending, and a click on the
        // column already chosen turns the direction: clicking column 2 three times gives
        // ascending, descending, ascending.
        const bool absteigend = cboSortierung->currentIndex() == spalte && !chkAbsteigend->isChecked();
        // Both controls are connected to SortierungGeaendert. With their signals held back, the
        // two changes lead to the one sort called explicitly below instead of up to three.
        const QSignalBlocker a(cboSortierung), b(chkAbsteigend);
        cboSortierung->setCurrentIndex(spalte);
        chkAbsteigend->setChecked(absteigend);
        SortierungGeaendert();
    });
    // Filling the box has selected its first item. This is undone before the signal is connected,
    // so that opening the window does not sort.
    cboSortierung->setCurrentIndex(-1);
    connect(cboSortierung, &QComboBox::currentIndexChanged, this, &TfrmKarten::SortierungGeaendert);
    connect(chkAbsteigend, &QCheckBox::toggled, this, &TfrmKarten::SortierungGeaendert);
    // setModel gives the table a new selection model, so these connections have to be made after
    // it.
    connect(grdKarten->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfrmKarten::VerlaufZeigen);
    connect(grdKarten->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TfrmKarten::AktionenFreigeben);
    // A model reset clears the selection and the current row without any signal from the selection
    // model, so the count, the history and the buttons are refreshed from here.
    connect(liste_, &QAbstractItemModel::modelReset, this, [this] {
        TrefferZeigen();
        VerlaufZeigen();
        AktionenFreigeben();
    });
    // Comes after the connections, so that making the first card current also fills in its
    // history.
    if (liste_->rowCount() > 0)
        grdKarten->setCurrentIndex(liste_->index(0, 0));
    TrefferZeigen();
    AktionenFreigeben();
    edtSuche->setFocus();
    activateWindow();  // the keys come here once the progress window is gone

    // what the first rows do not need comes in from worker threads
    const uLernstand::Lernstand* lernstand = lernstand_.get();
    // Reads the figures away from the window's thread. The result is an optional: when it holds
    // nothing, the list keeps what it has, but kennzahlenDa_ is set all the same, as the reading
    // is over. The shared pointer lets the queued call carry the figures without copying them.
    kennzahlenFaden_ = std::thread([this, lernstand] {
        auto kennzahlen = std::make_shared<std::optional<std::vector<uLernstand::Kennzahlen>>>(
            lernstand->KennzahlenLesen(abbrechen_));
        if (abbrechen_)
            return;
        // Queued, so this part runs in the window's thread, the only one that may change a model
        // shown in a view.
        QMetaObject::invokeMethod(
            this,
            [this, kennzahlen] {
                if (*kennzahlen)
                    liste_->KennzahlenSetzen(**kennzahlen);
                kennzahlenDa_ = true;
            },
            Qt::QueuedConnection);
    });
    const uKartenliste::Kartenliste* liste = liste_;
    // Builds the search index in the same manner as the figures above. The building itself is not
    // given the flag, so a close is noticed only after it, and the destructor's join waits until
    // then.
    indexFaden_ = std::thread([this, liste] {
        auto index = std::make_shared<uKartenliste::Suchindex>(liste->SuchindexBauen());
        if (abbrechen_)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, index] {
                liste_->SuchindexSetzen(std::move(*index));
                indexDa_ = true;
            },
            Qt::QueuedConnection);
    });
}

// Serves the text field, the filter boxes and the choice of box alike: whichever changed, the
// filter is put together anew from all of them, so no control's state has to be tracked.
void TfrmKarten::Suchen()
{
    if (!liste_)
        return;
    uKartenliste::Filter filter;
    filter.text = edtSuche->text();
    filter.heuteFaellig = chkFaellig->isChecked();
    filter.ueberfaellig = chkUeberfaellig->isChecked();
    filter.neu = chkNeu->isChecked();
    filter.zurueckgestellt = chkZurueckgestellt->isChecked();
    filter.fach = cboFach->currentData().toInt();
    liste_->Suchen(filter);
    // When the previous current row is gone but there are hits, the first hit becomes current,
    // which brings up its history. With no hits there is no current row.
    if (liste_->rowCount() > 0 && !grdKarten->currentIndex().isValid())
        grdKarten->setCurrentIndex(liste_->index(0, 0));
    TrefferZeigen();
}

void TfrmKarten::SortierungGeaendert()
{
    // Index -1 means that no column is chosen. Toggling "absteigend" then has no effect yet, but
    // it counts as soon as a column is picked.
    if (!liste_ || cboSortierung->currentIndex() < 0)
        return;
    const int spalte = cboSortierung->currentIndex();
    const Qt::SortOrder ordnung = chkAbsteigend->isChecked() ? Qt::DescendingOrder : Qt::AscendingOrder;
    liste_->sort(spalte, ordnung);
    grdKarten->horizontalHeader()->setSortIndicator(spalte, ordnung);
    // After sorting, the first row becomes current in the sorted column, so the learner starts at
    // the top of the new order instead of following the former card to wherever it moved.
    if (liste_->rowCount() > 0)
        grdKarten->setCurrentIndex(liste_->index(0, spalte));
}

void TfrmKarten::TrefferZeigen()
{
    const std::size_t gesamt = liste_ ? liste_->Gesamt() : 0;
    const std::size_t treffer = liste_ ? liste_->Treffer() : 0;
    const QString text =
        treffer == gesamt ? (gesamt == 1 ? QStringLiteral("1 Karte")
                                         : QStringLiteral("%1 Karten").arg(deutsch().toString(qulonglong(gesamt))))
                          : QStringLiteral("%1 von %2 Karten")
                                .arg(deutsch().toString(qulonglong(treffer)), deutsch().toString(qulonglong(gesamt)));
    lblTreffer->setText(text);
    lblTreffer->setAccessibleName(text);
    // The count is also part of the search field's description, so that it can be read out there
    // without leaving the field.
    edtSuche->setAccessibleDescription(QString::fromUtf8(kSuchhinweis) + QStringLiteral(". ") + text);
}

void TfrmKarten::AktionenFreigeben()
{
    // The selection model is tested too, because the constructor calls this before the table has a
    // model.
    const bool gewaehlt = liste_ && grdKarten->selectionModel() && grdKarten->selectionModel()->hasSelection();
    const bool bewahrt = lernstand_ && lernstand_->Bewahrt();
    // The four interventions write to the store, so they need a store that keeps its data as well
    // as a selection. They are switched together, and Eingreifen relies on that. The editor needs
    // only a current row, and the export only a row on show.
    for (QAction* a : {mnuZurueckstellen, mnuZurueckholen, mnuNeuLernen, mnuHeuteFaellig})
        a->setEnabled(gewaehlt && bewahrt);
    mnuEditor->setEnabled(liste_ && grdKarten->currentIndex().isValid());
    mnuExportieren->setEnabled(liste_ && liste_->rowCount() > 0);
    for (auto [knopf, a] : {std::pair{cmdZurueckstellen, mnuZurueckstellen},
                            {cmdZurueckholen, mnuZurueckholen},
                            {cmdNeuLernen, mnuNeuLernen},
                            {cmdHeuteFaellig, mnuHeuteFaellig},
                            {cmdEditor, mnuEditor},
                            {cmdExportieren, mnuExportieren}})
        knopf->setEnabled(a->isEnabled());
}

// Fills the lower part for the current card in three steps: its events, today's recall
// probability, and the row as a sentence for a screen reader. Everything is cleared first, so that
// leaving early shows an empty history and not that of the card before.
void TfrmKarten::VerlaufZeigen()
{
    lstVerlauf->clear();
    lblAbruf->clear();
    const QModelIndex aktuell = grdKarten->currentIndex();
    if (!liste_ || !aktuell.isValid() || !lernstand_) {
        AktionenFreigeben();
        return;
    }
    const int zeile = aktuell.row();
    const uKartenliste::KarteDerZeile karte = liste_->Karte(zeile);
    for (const uLernstand::Ereignis& e : lernstand_->KartenVerlauf(karte.richtung, karte.frage)) {
        const QString zeit =
            deutsch().toString(QDateTime::fromSecsSinceEpoch(e.antwort.zeit), QStringLiteral("dd.MM.yyyy HH:mm"));
        QStringList spalten;
        // An intervention has no grade and no intervals, so three empty cells stand in for them.
        // Both kinds then have five cells, and the device lands in the sixth column either way.
        if (e.eingriff)
            spalten << zeit << eingriffName(*e.eingriff) << QString() << QString() << QString();
        else
            spalten << zeit << uEinstellungen::AbfrageName(e.antwort.abfrage) << noteName(e.antwort.note)
                    << intervall(e.antwort.vorher) << intervall(e.antwort.nachher);
        // where it was given: here, or on another installation sharing the Abgleichsordner
        const QString geraet =
            e.geraet == 0
                ? QString::fromUtf8("dieses Gerät")
                : QString::fromUtf8("Gerät %1").arg(QString::fromLatin1(uJournal::KennungText(e.geraet).left(8)));
        spalten << geraet;
        // Given the tree as parent, the item is appended to it and owned by it, so clear() at the
        // next call deletes it.
        auto* eintrag = new QTreeWidgetItem(lstVerlauf, spalten);
        // a screen reader reads the row as one sentence
        eintrag->setData(0, Qt::AccessibleTextRole,
                         (e.eingriff ? zeit + QStringLiteral(": ") + spalten[1]
                                     : QStringLiteral("%1: %2, %3, Intervall vorher %4, nachher %5")
                                           .arg(zeit, spalten[1], spalten[2], spalten[3], spalten[4]))
                             + QStringLiteral(", ") + geraet);
    }
    // Taken from the list and not from the store: Eingreifen has put the new state there by the
    // time it calls this method.
    const uKarteikasten::Stand stand = liste_->StandVon(zeile);
    QString abruf;
    // A card never answered has no last day and no stability to work out a probability from.
    if (stand.neu) {
        abruf = QStringLiteral("Neue Karte: noch nie beantwortet.");
    } else {
        // The days since the last answer are kept from falling below 0, in case that answer is
        // dated after today: with today 100 and a last day of 103, it counts 0 days and not -3.
        // The probability lies between 0 and 1 and is rounded to whole percent, so 0.874 shows as
        // 87 %.
        const uFSRS::Gedaechtnis g = uKarteikasten::Gedaechtnis(stand);
        const double r =
            uFSRS::Abrufwahrscheinlichkeit(double(std::max<qint64>(0, heute_ - g.letzterTag)), g.stabilitaet);
        abruf = QStringLiteral("Abrufwahrscheinlichkeit heute: %1 %").arg(int(std::lround(r * 100)));
    }
    // Added to either text above, since a new card can be suspended as well as one already
    // answered.
    if (stand.zurueckgestellt)
        abruf += QString::fromUtf8(" Zurückgestellt: wird nicht abgefragt.");
    lblAbruf->setText(abruf);
    // the row as one sentence for a screen reader
    QStringList teile;
    for (int spalte = 0; spalte < liste_->columnCount(); ++spalte) {
        const QString wert = liste_->data(liste_->index(zeile, spalte)).toString();
        // Empty cells are left out, so that no heading is read aloud without a value.
        if (!wert.isEmpty())
            teile << liste_->headerData(spalte, Qt::Horizontal).toString() + QStringLiteral(": ") + wert;
    }
    grdKarten->setAccessibleDescription(teile.join(QStringLiteral(", ")));
    AktionenFreigeben();
}

// Applies one intervention to the selected cards and stores it before the table shows it. The
// enabled state of "Zurückstellen" stands for all four actions, which AktionenFreigeben switches
// together.
void TfrmKarten::Eingreifen(Eingriff eingriff)
{
    if (!liste_ || !lernstand_ || !mnuZurueckstellen->isEnabled())
        return;
    std::vector<int> zeilen;
    for (const QModelIndex& index : grdKarten->selectionModel()->selectedRows())
        zeilen.push_back(index.row());
    // The selection may come in the order in which the rows were clicked; sorted, the cards reach
    // the store in the order of the table.
    std::sort(zeilen.begin(), zeilen.end());
    // the store takes the cards of one direction at a time, each in one transaction
    const qint64 jetzt = platform::clock().Now().toSecsSinceEpoch();
    // With rows 2, 5 and 7 selected and row 5 turned around, the first pass takes 2 and 7 and the
    // second takes 5. If the second fails, the cards of the first are already stored and updated
    // in the table.
    for (const Richtung richtung : {Richtung::Hin, Richtung::Umgekehrt}) {
        std::vector<int> diese;
        std::vector<std::string> fragen;
        for (const int zeile : zeilen) {
            uKartenliste::KarteDerZeile karte = liste_->Karte(zeile);
            if (karte.richtung != richtung)
                continue;
            diese.push_back(zeile);
            fragen.push_back(std::move(karte.frage));
        }
        if (diese.empty())
            continue;
        // The views point into the strings of fragen, so that vector must not change until the
        // store has returned. This is why they are made only after it is complete.
        const std::vector<std::string_view> ansichten(fragen.begin(), fragen.end());
        const auto staende = lernstand_->Eingreifen(eingriff, richtung, ansichten, heute_, jetzt);
        if (!staende) {
            // The store's own text can be empty; the message then consists of the first sentence
            // alone.
            const QString grund = uLernstandMeldung::Text(*lernstand_);
            platform::Tell(QStringLiteral("Lernstand"),
                           QString::fromUtf8("Die Änderung konnte nicht gespeichert werden.")
                               + (grund.isEmpty() ? QString() : QStringLiteral(" ") + grund),
                           platform::MsgIcon::Warning);
            AktionenFreigeben();
            return;
        }
        // The states come back in the order of the questions passed in, so entry i belongs to row
        // diese[i]. The row numbers were gathered before the first pass, so the list must not be
        // reordered until both passes are done.
        for (std::size_t i = 0; i < diese.size(); ++i)
            liste_->StandSetzen(diese[i], (*staende)[i]);
    }
    // Shows the intervention just stored as a new line in the current card's history and refreshes
    // the buttons.
    VerlaufZeigen();
}

// Finds the current card's entry by loading the files of the list one after another and opens the
// editor at the first match. Nothing is remembered between clicks, so the search sees the files as
// they are now.
void TfrmKarten::cmdEditorClick()
{
    const QModelIndex aktuell = grdKarten->currentIndex();
    if (!liste_ || !aktuell.isValid())
        return;
    const uKartenliste::KarteDerZeile karte = liste_->Karte(aktuell.row());
    // the first file on the list that holds the card: its word, or (turned
    // around) a translation of it
    const TStrArray dateien = frmList ? frmList->Entries() : TStrArray();
    for (const std::string& datei : dateien) {
        TStrArray2D tabelle;
        // A file that cannot be loaded is passed over, and the search goes on with the next one.
        if (!uVokabeldatei::LoadByExtension(datei, tabelle))
            continue;
        for (const TStrArray& zeile : tabelle) {
            // A card needs a word and at least one translation; a row with fewer than two cells
            // cannot be the one sought.
            if (zeile.size() < 2)
                continue;
            const bool hin = karte.richtung == Richtung::Hin;
            // Compares whole cells exactly. For the row "Haus", "house", "home", a card asked
            // forwards matches by "Haus", and one turned around matches by "house" or "home". In
            // that second case the editor is given the translation along with the word.
            if (hin ? zeile[0] != karte.frage : std::find(zeile.begin() + 1, zeile.end(), karte.frage) == zeile.end())
                continue;
            // without an editor installed (a window of the tests alone) nothing opens
            if (editorOeffnen())
                editorOeffnen()(this, datei, zeile[0], hin ? std::string_view() : std::string_view(karte.frage));
            // The first match ends the search even when no editor is set, because the message
            // below is meant only for a card that was not found.
            return;
        }
    }
    // Also reached when there is no list window or its list is empty, since there are then no
    // files to look through.
    platform::Tell(QStringLiteral("Karten"),
                   QString::fromUtf8("Keine Datei der Liste enthält die Karte „%1“ mehr.")
                       .arg(QString::fromStdString(karte.frage)),
                   platform::MsgIcon::Information);
}

// Passes the list's table on to the export dialog. With no rows on show it returns before any
// dialog opens, which matches the condition under which AktionenFreigeben enables the action.
void TfrmKarten::cmdExportierenClick()
{
    if (!liste_ || liste_->rowCount() == 0)
        return;
    std::string name;
    uDialogs::ExportTable(name, liste_->Tabelle());
}
