// The Karteikasten trainer, driven through its real widgets on real files put
// on a real list, with its progress in a database of the test's own: a
// sitting of new cards with "gewusst" and "nicht gewusst" (a card not known
// comes again after the others), the status line, the progress kept when the
// store is opened again and a new window goes on from it, the window when
// nothing is due, the reversed direction kept apart, the statistics window's
// figures, and the size of the card's text, kept for every trainer.

#include "platform/widgets/WindowLook.h"
#include "support/FixedClock.h"
#include "support/ListedFiles.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/StandText.h"
#include "support/WindowTesting.h"
#include "training/progress/uJournal.h"
#include "training/progress/uLernstand.h"
#include "training/widgets/u_Statistik.h"
#include "training/widgets/u_Train_a0_1_Kartei.h"

#include "training/uEinstellungen.h"
#include "training/widgets/uKarteikastenEinstellungen.h"
#include "training/widgets/u_Train_a0_1_VnS.h"

#include <QAbstractAxis>
#include <QAbstractBarSeries>
#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFormLayout>
#include <QGraphicsTextItem>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

using standtext::kHeute;
using uLernstand::Richtung;

namespace {

// A Karteikasten window shown (as the main window shows it, but without
// waiting for it to close), with its sitting started.
class OpenKartei {
public:
    OpenKartei(Richtung richtung, const QString& datei) : window(new TfrmTrain_a0_1_Kartei(richtung, nullptr, datei))
    {
        frmTrain_a0_1_Kartei = window.get();
        window->show();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the trainer did not become active");
    }
    TfrmTrain_a0_1_Kartei* operator->() const { return window.get(); }

    std::unique_ptr<TfrmTrain_a0_1_Kartei> window;
};

QString Datum(qint64 tag)
{
    return QDate::fromJulianDay(tag).toString(QStringLiteral("dd.MM.yyyy"));
}

const TStrArray2D DreiWoerter{{"Haus", "house", "home"}, {"Baum", "tree"}, {"Hund", "dog"}};

// The titles of the chart's horizontal axis, then of its vertical one.
QStringList AxisTitles(const QChartView* view)
{
    QStringList titles;
    for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical})
        for (const QAbstractAxis* axis : view->chart()->axes(o))
            titles << axis->titleText();
    return titles;
}

// The names of a chart's days, and those of them it shows, left to right.
QStringList Days(const QChartView* view)
{
    return static_cast<QBarCategoryAxis*>(view->chart()->axes(Qt::Horizontal).value(0))->categories();
}

QStringList ShownDays(const QChartView* view)
{
    const QStringList tage = Days(view);
    QList<std::pair<qreal, QString>> shown;
    for (const QGraphicsItem* item : view->scene()->items()) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        if (text && text->isVisible() && tage.contains(text->toPlainText()))
            shown.append({text->sceneBoundingRect().center().x(), text->toPlainText()});
    }
    std::sort(shown.begin(), shown.end());
    QStringList namen;
    for (const auto& [x, name] : shown)
        namen << name;
    return namen;
}

// The values of a chart's bars, of its reihe-th set (stacked: 0 beneath).
QList<qreal> Balken(const QChartView* view, int reihe = 0)
{
    const auto* series = qobject_cast<const QAbstractBarSeries*>(view->chart()->series().value(0));
    if (!series || series->barSets().size() <= reihe)
        return {};
    QList<qreal> values;
    for (int i = 0; i < series->barSets()[reihe]->count(); ++i)
        values << series->barSets()[reihe]->at(i);
    return values;
}

// The contrast of two colours, 1 to 21: 4.5 and more reads as text.
double Kontrast(const QColor& a, const QColor& b)
{
    const auto hell = [](const QColor& c) {
        const auto kanal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * kanal(c.redF()) + 0.7152 * kanal(c.greenF()) + 0.0722 * kanal(c.blueF());
    };
    const double x = hell(a), y = hell(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// A list of one language as a table in UTF-8 (a word, then its translations,
// separated by tabs), put on the list.
void AddTable(ListedFiles& files, const char* name, const TStrArray2D& rows)
{
    QByteArray text;
    for (const TStrArray& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i)
            text += (i ? "\t" : "") + QByteArray::fromStdString(row[i]);
        text += '\n';
    }
    const QString path = files.dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    file.close();
    files.list.AddEntry(QFile::encodeName(path).toStdString());
}

// The Karteikasten asks by abfrage while it lives (the other settings as
// they stand by default).
class AbfrageEingestellt {
public:
    explicit AbfrageEingestellt(uLernstand::Abfrage abfrage)
    {
        uEinstellungen::Karteikasten einstellungen;
        einstellungen.abfrage = abfrage;
        if (!uEinstellungen::Schreiben(einstellungen))
            qWarning("the settings were not written");
    }
    ~AbfrageEingestellt() { QFile::remove(uEinstellungen::Datei()); }
    AbfrageEingestellt(const AbfrageEingestellt&) = delete;
    AbfrageEingestellt& operator=(const AbfrageEingestellt&) = delete;
};

// The answers the history keeps, oldest first.
std::vector<uLernstand::Antwort> Verlauf(const QString& datei)
{
    uLernstand::Lernstand lernstand(datei);
    return lernstand.Verlauf(0);
}

// The height a window manager's title bar may take above a window.
constexpr int kTitelleiste = 48;

}  // namespace

class tst_u_Train_a0_1_Kartei : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void window();
    void sitting();
    void progressKeptAcrossWindows();
    void nothingDue();
    void nothingDueWithoutNewCardsADay();
    void reversedIsKeptApart();
    void statistics();
    void endOfASitting_data();
    void endOfASitting();
    void statisticsWithManyFiguresShowsThemWhole_data();
    void statisticsWithManyFiguresShowsThemWhole();
    void everyBarsValueIsReadable();
    void answerKeysAfterTheMenu_data();
    void answerKeysAfterTheMenu();
    void settingsByKeyboardAreKept();
    void cardTextSizeIsKept_data();
    void cardTextSizeIsKept();
    void writtenAnswerIsJudged_data();
    void writtenAnswerIsJudged();
    void writtenAnswerKnownAfterAllAndTakenBack();
    void chosenAnswers();
    void progressSharedThroughAFolder();

private:
    QTemporaryDir daten_;
    QString datei_;
    int nummer_ = 0;
    std::unique_ptr<FixedClock> uhr_;
};

void tst_u_Train_a0_1_Kartei::initTestCase()
{
    // nothing here may reach the user's own data folder
    QVERIFY(daten_.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(daten_.filePath(QStringLiteral("share"))));
    QStandardPaths::setTestModeEnabled(true);
}

void tst_u_Train_a0_1_Kartei::init()
{
    // a database of each test's own, on a day of the test's choosing
    datei_ = daten_.filePath(QStringLiteral("lernstand-%1.sqlite").arg(++nummer_));
    // the settings as a new installation has them, whatever a test before left
    QFile::remove(uEinstellungen::Datei());
    uhr_ = std::make_unique<FixedClock>(kHeute);
}

void tst_u_Train_a0_1_Kartei::cleanup()
{
    uhr_.reset();
}

void tst_u_Train_a0_1_Kartei::window()
{
    ListedFiles files;
    files.Add("drei.lum", DreiWoerter);
    OpenKartei kartei(Richtung::Hin, datei_);
    QCOMPARE(kartei->objectName(), QStringLiteral("frmTrain_a0_1_Kartei"));
    QCOMPARE(kartei->windowTitle(), QString::fromUtf8("Karteikasten (vom Wort zur Übersetzung)"));
    // the trainer's window: its size and every control's place
    const TfrmTrain_a0_1_VnS trainer;
    QCOMPARE(trainer.windowTitle(), QStringLiteral("frmTrain_a0_1_VnS"));  // as it always was
    // what the two answers mean, in words beneath their buttons
    for (const auto& [bedeutung, button, text] :
         {std::tuple{kartei->lblGewusst, kartei->cmdNext, "gewusst"},
          std::tuple{kartei->lblNichtGewusst, kartei->cmdNext2, "nicht gewusst"}}) {
        QCOMPARE(bedeutung->text(), QLatin1String(text));
        QVERIFY(bedeutung->isVisible());
        QVERIFY(platform::TextFits(bedeutung));
        QVERIFY(bedeutung->geometry().top() > button->geometry().bottom());
        QVERIFY(bedeutung->geometry().left() <= button->geometry().left()
                && bedeutung->geometry().right() >= button->geometry().right());
        QVERIFY(bedeutung->geometry().bottom() < kartei->cmdClose->parentWidget()->height());
        for (const QWidget* other : kartei->findChildren<QWidget*>())
            if (other != bedeutung && other->isVisible() && other->parentWidget() == bedeutung->parentWidget())
                QVERIFY2(!other->geometry().intersects(bedeutung->geometry()), qPrintable(other->objectName()));
    }
    // the meanings, and the verdict on a written or chosen answer (hidden while cards are revealed)
    QCOMPARE(trainer.findChildren<QLabel*>().size() + 3, kartei->findChildren<QLabel*>().size());
    QVERIFY(!kartei->lblUrteil->isVisible());
    QCOMPARE(kartei->size(), trainer.size());
    for (const char* name : {"pnlVokabel", "pnlUebersetzung", "Label1", "Label2", "cmdNext", "cmdNext2", "cmdClose"})
        QCOMPARE(kartei->findChild<QWidget*>(QLatin1String(name))->geometry(),
                 trainer.findChild<QWidget*>(QLatin1String(name))->geometry());
    QCOMPARE(kartei->cmdNext->text(), QString::fromUtf8("&Nächste"));
    QCOMPARE(kartei->cmdNext2->text(), QStringLiteral("&Behalten"));
    QCOMPARE(kartei->cmdClose->text(), QStringLiteral("&Abbrechen"));
    QStringList menu;
    for (const QAction* item : kartei->Datei1->actions())
        menu << (item->isSeparator() ? QStringLiteral("-") : item->text());
    QCOMPARE(menu, (QStringList{QString::fromUtf8("&Nächste"), QStringLiteral("Behalten"), QStringLiteral("-"),
                                QStringLiteral("Statistik"), QStringLiteral("Karteikasten-Einstellungen"),
                                QString::fromUtf8("Rückgängig"), QStringLiteral("Karten"), QStringLiteral("-"),
                                QStringLiteral("Abbrechen")}));
    // the controls of the other ways of asking are hidden while the cards are revealed
    QStringList sichtbar;
    for (const QString& name : TabOrder(kartei.window.get()))
        if (kartei->findChild<QWidget*>(name)->isVisible())
            sichtbar << name;
    QCOMPARE(sichtbar,
             (QStringList{QStringLiteral("cmdNext"), QStringLiteral("cmdNext2"), QStringLiteral("cmdClose")}));
    // every label has a name for a screen reader, the panels name what they show
    QVERIFY(!kartei->accessibleName().isEmpty());
    for (const QLabel* label : kartei->findChildren<QLabel*>())
        QVERIFY2(!label->accessibleName().isEmpty(), qPrintable(label->objectName()));
    QCOMPARE(kartei->pnlVokabel->accessibleName(), QStringLiteral("Vokabel: ") + kartei->pnlVokabel->text());
    QVERIFY(kartei->pnlUebersetzung->accessibleName().endsWith(QStringLiteral(" verdeckt")));
    QCOMPARE(kartei->lblStatus->accessibleName(), QStringLiteral("Noch 3 Karten (0 Wiederholungen, 3 neu), Fach 1"));
    // the longest status it can show ends within the window
    kartei->SetStatusText(TfrmTrain_a0_1_Kartei::StatusText(1009999, 9999, 5));
    QVERIFY(kartei->lblStatus->geometry().right() < kartei->width());
    QVERIFY(platform::TextFits(kartei->lblStatus));
}

void tst_u_Train_a0_1_Kartei::sitting()
{
    ListedFiles files;
    files.Add("drei.lum", DreiWoerter);
    {
        OpenKartei kartei(Richtung::Hin, datei_);
        QCOMPARE(kartei->lblStatus->text(), QStringLiteral("0 Wdh. + 3 neu, Fach 1"));
        QCOMPARE(QApplication::focusWidget(), kartei->cmdNext);
        const QString ersteKarte = kartei->pnlVokabel->text();
        QVERIFY(!ersteKarte.isEmpty());
        // S reveals every answer of the card and hides them again
        const QString verdeckt = kartei->pnlUebersetzung->text();
        QVERIFY(verdeckt.startsWith(QStringLiteral("****  [")));
        Press(Qt::Key_S);
        QVERIFY(kartei->pnlUebersetzung->text() == QStringLiteral("house, home")
                || kartei->pnlUebersetzung->text() == QStringLiteral("tree")
                || kartei->pnlUebersetzung->text() == QStringLiteral("dog"));
        Press(Qt::Key_S);
        QCOMPARE(kartei->pnlUebersetzung->text(), verdeckt);

        // not known: it comes again after the other two
        Press(Qt::Key_B);
        QCOMPARE(kartei->lblStatus->text(), QStringLiteral("1 Wdh. + 2 neu, Fach 1"));
        QVERIFY(kartei->pnlVokabel->text() != ersteKarte);
        Press(Qt::Key_N);
        QCOMPARE(kartei->lblStatus->text(), QStringLiteral("1 Wdh. + 1 neu, Fach 1"));
        QVERIFY(kartei->pnlVokabel->text() != ersteKarte);
        Press(Qt::Key_N);
        QCOMPARE(kartei->lblStatus->text(), QStringLiteral("1 Wdh. + 0 neu, Fach 1"));
        QCOMPARE(kartei->pnlVokabel->text(), ersteKarte);
        Press(Qt::Key_N);

        // the end: the cards answered, those known at once, the next day
        QCOMPARE(kartei->pnlVokabel->text(), QString());
        // the card known only after a miss comes tomorrow
        const QString ende = QString::fromUtf8("Das wars ... 3 Karten beantwortet, davon 2 auf Anhieb gewusst. "
                                               "Die nächste Karte ist am %1 fällig.")
                                 .arg(Datum(kHeute + 1));
        QCOMPARE(kartei->pnlUebersetzung->text(), ende);
        QVERIFY(platform::TextFits(kartei->pnlUebersetzung));
        QVERIFY(kartei->pnlUebersetzung->font().pixelSize() >= 9);
        QCOMPARE(kartei->lblStatus->text(), QStringLiteral("0 verbleiben"));
        QVERIFY(!kartei->cmdNext->isEnabled() && !kartei->cmdNext2->isEnabled());
        QVERIFY(!kartei->mnuCmdNext->isEnabled() && !kartei->mnuCmdNext2->isEnabled());
        QVERIFY(kartei->mnuStatistik->isEnabled());
        QCOMPARE(QApplication::focusWidget(), kartei->cmdClose);
        QCOMPARE(kartei->pnlUebersetzung->accessibleName(), ende);
        Press(Qt::Key_Escape);
        QVERIFY(!kartei->isVisible());
    }

    // every card was known at last: Fach 2; the two known at once due in two
    // days (a new card's stability), the other tomorrow
    uLernstand::Lernstand lernstand(datei_);
    QVERIFY(lernstand.Bewahrt());
    const uKarteikasten::Statistik zahlen = uLernstand::Zaehlen(lernstand, Richtung::Hin, DreiWoerter, kHeute);
    QCOMPARE(zahlen.karten, std::size_t(3));
    QCOMPARE(zahlen.neu, std::size_t(0));
    QCOMPARE(zahlen.FaelligHeute(), std::size_t(0));
    QCOMPARE(zahlen.proFach[1], std::size_t(3));
    QCOMPARE(zahlen.faelligAm[1], std::size_t(1));
    QCOMPARE(zahlen.faelligAm[2], std::size_t(2));
}

void tst_u_Train_a0_1_Kartei::progressKeptAcrossWindows()
{
    ListedFiles files;
    files.Add("drei.lum", DreiWoerter);
    QString gewusst;
    {
        OpenKartei kartei(Richtung::Hin, datei_);
        gewusst = kartei->pnlVokabel->text();
        Press(Qt::Key_N);
        Press(Qt::Key_B);  // not known: due today all the same
        kartei->cmdClose->click();
    }
    OpenKartei kartei(Richtung::Hin, datei_);
    QVERIFY(kartei->Lernstand()->Bewahrt());
    QCOMPARE(kartei->lblStatus->text(), QStringLiteral("1 Wdh. + 1 neu, Fach 1"));
    for (int i = 0; i < 2; ++i) {
        QVERIFY(kartei->pnlVokabel->text() != gewusst);
        Press(Qt::Key_N);
    }
    // this sitting's own figures; the card missed in the first comes tomorrow
    QCOMPARE(kartei->pnlUebersetzung->text(),
             QString::fromUtf8("Das wars ... 2 Karten beantwortet, alle auf Anhieb gewusst. "
                               "Die nächste Karte ist am %1 fällig.")
                 .arg(Datum(kHeute + 1)));
}

void tst_u_Train_a0_1_Kartei::nothingDue()
{
    ListedFiles files;
    files.Add("drei.lum", DreiWoerter);
    const qint64 heute = kHeute;
    {
        uLernstand::Lernstand lernstand(datei_);
        const std::pair<std::string_view, uKarteikasten::Stand> karten[] = {
            {"Haus", {3, heute + 5, false}}, {"Baum", {2, heute + 2, false}}, {"Hund", {5, heute + 30, false}}};
        QVERIFY(lernstand.SpeichernAlle(Richtung::Hin, karten));
    }
    OpenKartei kartei(Richtung::Hin, datei_);
    const QString text =
        QString::fromUtf8("Heute ist nichts fällig. Die nächste Karte ist am %1 fällig.").arg(Datum(heute + 2));
    QCOMPARE(kartei->pnlUebersetzung->text(), text);
    QVERIFY(platform::TextFits(kartei->pnlUebersetzung));
    QCOMPARE(kartei->pnlUebersetzung->accessibleName(), text);
    QCOMPARE(kartei->pnlVokabel->text(), QString());
    QCOMPARE(kartei->lblStatus->text(), QString::fromUtf8("Nichts fällig"));
    QVERIFY(!kartei->cmdNext->isEnabled() && !kartei->cmdNext2->isEnabled());
    QCOMPARE(QApplication::focusWidget(), kartei->cmdClose);
    Press(Qt::Key_N);  // nothing to answer: nothing happens
    QCOMPARE(kartei->pnlUebersetzung->text(), text);

    QCOMPARE(TfrmTrain_a0_1_Kartei::NichtsFaellig(std::nullopt), QStringLiteral("Es gibt keine Karten."));
}

// New cards only, and none a day: nothing is ever due, and the window says
// why rather than that there are no cards.
void tst_u_Train_a0_1_Kartei::nothingDueWithoutNewCardsADay()
{
    const QString konfiguration = uEinstellungen::Datei();
    QVERIFY(uEinstellungen::Schreiben({0, uEinstellungen::kRetentionStandard}));
    ListedFiles files;
    files.Add("drei.lum", DreiWoerter);
    {
        OpenKartei kartei(Richtung::Hin, datei_);
        QCOMPARE(kartei->pnlUebersetzung->text(),
                 QString::fromUtf8("Heute ist nichts fällig. Neue Karten kommen erst hinzu, wenn in den "
                                   "Karteikasten-Einstellungen mehr als 0 neue Karten pro Tag eingestellt sind."));
        QVERIFY(platform::TextFits(kartei->pnlUebersetzung));
        QCOMPARE(kartei->lblStatus->text(), QString::fromUtf8("Nichts fällig"));
    }
    QDir(QFileInfo(konfiguration).absolutePath()).removeRecursively();
}

void tst_u_Train_a0_1_Kartei::reversedIsKeptApart()
{
    ListedFiles files;
    files.Add("zwei.lum", {{"Haus", "house", "home"}, {"Heim", "home"}});
    {
        OpenKartei kartei(Richtung::Umgekehrt, datei_);
        QCOMPARE(kartei->windowTitle(), QString::fromUtf8("Karteikasten, umgekehrt (von der Übersetzung zum Wort)"));
        QCOMPARE(kartei->lblStatus->text(), QStringLiteral("0 Wdh. + 2 neu, Fach 1"));
        for (int i = 0; i < 2; ++i) {
            const QString frage = kartei->pnlVokabel->text();
            QVERIFY(frage == QStringLiteral("home") || frage == QStringLiteral("house"));
            Press(Qt::Key_S);
            QCOMPARE(kartei->pnlUebersetzung->text(),
                     frage == QStringLiteral("home") ? QStringLiteral("Haus, Heim") : QStringLiteral("Haus"));
            Press(Qt::Key_N);
        }
    }
    uLernstand::Lernstand lernstand(datei_);
    const qint64 heute = kHeute;
    const TStrArray2D umgekehrt{{"home", "Haus", "Heim"}, {"house", "Haus"}};
    QCOMPARE(uLernstand::Zaehlen(lernstand, Richtung::Umgekehrt, umgekehrt, heute).FaelligHeute(), std::size_t(0));
    // the forward direction knows nothing of it
    const TStrArray2D hin{{"Haus", "house", "home"}, {"Heim", "home"}};
    QCOMPARE(uLernstand::Zaehlen(lernstand, Richtung::Hin, hin, heute).neu, std::size_t(2));
}

void tst_u_Train_a0_1_Kartei::statistics()
{
    ListedFiles files;
    files.Add("drei.lum", DreiWoerter);
    {
        // an answer yesterday to a card of another list: not this list's
        uLernstand::Lernstand lernstand(datei_);
        const qint64 gestern = uhr_->Now().addDays(-1).toSecsSinceEpoch();
        QVERIFY(lernstand.Speichern("anderswo", standtext::bekannt(2, 1),
                                    uLernstand::Antwort{gestern, Richtung::Hin, uFSRS::Note::Good, std::nullopt, 2}));
    }
    OpenKartei kartei(Richtung::Hin, datei_);
    Press(Qt::Key_N);  // one card known: Fach 2, due in two days
    const uKarteikasten::Statistik zahlen = kartei->Auswerten();
    QCOMPARE(zahlen.karten, std::size_t(3));
    QCOMPARE(zahlen.neu, std::size_t(2));

    QString worte;
    QList<qreal> faecher, faellig, gewusst, nichtGewusst, anteil;
    QString titel;
    WhenModal([&](QWidget* modal) {
        auto* statistik = qobject_cast<TfrmStatistik*>(modal);
        QVERIFY(statistik);
        titel = statistik->windowTitle();
        QCOMPARE(AxisTitles(statistik->chtFaecher), (QStringList{QStringLiteral("Fach"), QStringLiteral("Karten")}));
        QCOMPARE(AxisTitles(statistik->chtFaellig), (QStringList{QStringLiteral("Tag"), QStringLiteral("Karten")}));
        worte = statistik->lblZahlen->text();
        faecher = Balken(statistik->chtFaecher);
        faellig = Balken(statistik->chtFaellig);
        gewusst = Balken(statistik->chtAntworten, 0);
        nichtGewusst = Balken(statistik->chtAntworten, 1);
        anteil = Balken(statistik->chtAnteil);
        QCOMPARE(AxisTitles(statistik->chtAntworten), (QStringList{QStringLiteral("Tag"), QStringLiteral("Anzahl")}));
        QCOMPARE(AxisTitles(statistik->chtAnteil), (QStringList{QStringLiteral("Tag"), QStringLiteral("Prozent")}));
        QCOMPARE(statistik->chtAntworten->accessibleDescription(), worte);
        QCOMPARE(statistik->chtAnteil->accessibleDescription(), worte);
        QVERIFY(!statistik->chtFaecher->accessibleName().isEmpty());
        QCOMPARE(statistik->chtFaecher->accessibleDescription(), worte);
        QVERIFY(platform::TextFits(statistik->lblZahlen));
        Press(Qt::Key_Escape);
    });
    kartei->mnuStatistik->trigger();
    QCOMPARE(titel, QString::fromUtf8("Statistik – Karteikasten (vom Wort zur Übersetzung)"));
    QCOMPARE(faecher, (QList<qreal>{2, 0, 1, 0, 0, 0}));  // neu, Fach 1 to 5
    QList<qreal> erwartet(uKarteikasten::Statistik::kTage, 0);
    erwartet[0] = 2;
    erwartet[2] = 1;
    QCOMPARE(faellig, erwartet);
    QCOMPARE(worte, QString::fromUtf8("3 Karten insgesamt, davon 2 neu. Fach 1: 0 Karten, Fach 2: 1 Karte, "
                                      "Fach 3: 0 Karten, Fach 4: 0 Karten, Fach 5: 0 Karten. "
                                      "Heute fällig: 2 Karten. Danach fällig: in 2 Tagen 1 Karte. "
                                      "In den letzten 30 Tagen 1 Antwort, davon 1 gewusst (100 %): "
                                      "heute 1 Antwort, 1 gewusst (100 %)."));
    // the last 30 days, today the last: one answer, known
    QList<qreal> heuteEins(uLernstand::Rueckblick::kTage, 0);
    heuteEins.back() = 1;
    QCOMPARE(gewusst, heuteEins);
    QCOMPARE(nichtGewusst, QList<qreal>(uLernstand::Rueckblick::kTage, 0));
    heuteEins.back() = 100;
    QCOMPARE(anteil, heuteEins);
    // the sitting goes on where it was
    QCOMPARE(kartei->lblStatus->text(), QStringLiteral("0 Wdh. + 2 neu, Fach 1"));
}

void tst_u_Train_a0_1_Kartei::endOfASitting_data()
{
    QTest::addColumn<QList<int>>("urteile");  // written or chosen: right, almost, wrong
    QTest::addColumn<int>("beantwortet");
    QTest::addColumn<int>("aufAnhieb");
    QTest::addColumn<int>("naechsterTag");  // days after today; -1: none
    QTest::addColumn<QString>("text");

    const QString in3 = Datum(kHeute + 3);
    QTest::newRow("one card, known") << QList<int>{0, 0, 0} << 1 << 1 << 3
                                     << QString::fromUtf8("Das wars ... 1 Karte beantwortet, auf Anhieb gewusst. "
                                                          "Die nächste Karte ist am %1 fällig.")
                                            .arg(in3);
    QTest::newRow("one card, not at once")
        << QList<int>{0, 0, 0} << 1 << 0 << 3
        << QString::fromUtf8("Das wars ... 1 Karte beantwortet, nicht auf Anhieb gewusst. "
                             "Die nächste Karte ist am %1 fällig.")
               .arg(in3);
    QTest::newRow("all at once") << QList<int>{0, 0, 0} << 4 << 4 << 3
                                 << QString::fromUtf8("Das wars ... 4 Karten beantwortet, alle auf Anhieb gewusst. "
                                                      "Die nächste Karte ist am %1 fällig.")
                                        .arg(in3);
    QTest::newRow("one of two at once") << QList<int>{0, 0, 0} << 2 << 1 << 3
                                        << QString::fromUtf8(
                                               "Das wars ... 2 Karten beantwortet, davon 1 auf Anhieb gewusst. "
                                               "Die nächste Karte ist am %1 fällig.")
                                               .arg(in3);
    QTest::newRow("none at once, a card due again today (past midnight)")
        << QList<int>{0, 0, 0} << 2 << 0 << 0
        << QString::fromUtf8("Das wars ... 2 Karten beantwortet, keine auf Anhieb gewusst. "
                             "Die nächste Karte ist heute fällig.");
    QTest::newRow("many") << QList<int>{0, 0, 0} << 1234567 << 1234566 << 30
                          << QString::fromUtf8("Das wars ... 1234567 Karten beantwortet, davon 1234566 auf Anhieb "
                                               "gewusst. Die nächste Karte ist am %1 fällig.")
                                 .arg(Datum(kHeute + 30));
    QTest::newRow("written and chosen") << QList<int>{5, 2, 1} << 6 << 4 << 3
                                        << QString::fromUtf8("Das wars ... 6 Karten beantwortet, davon 4 auf Anhieb "
                                                             "gewusst. Richtig: 5, fast richtig: 2, falsch: 1. "
                                                             "Die nächste Karte ist am %1 fällig.")
                                               .arg(in3);
}

// The end of a sitting in words; whole in the panel, in a face still read.
void tst_u_Train_a0_1_Kartei::endOfASitting()
{
    QFETCH(QList<int>, urteile);
    QFETCH(int, beantwortet);
    QFETCH(int, aufAnhieb);
    QFETCH(int, naechsterTag);
    QFETCH(QString, text);
    const uSitzung::Bilanz bilanz{std::size_t(beantwortet),
                                  std::size_t(aufAnhieb),
                                  naechsterTag < 0 ? std::nullopt : std::optional<qint64>(kHeute + naechsterTag),
                                  std::size_t(urteile[0]),
                                  std::size_t(urteile[1]),
                                  std::size_t(urteile[2])};
    QCOMPARE(TfrmTrain_a0_1_Kartei::Ende(bilanz, kHeute), text);

    TfrmTrain_a0_1_Kartei kartei(Richtung::Hin, nullptr, datei_);
    kartei.pnlUebersetzung->setText(text);
    platform::FitWrappedText(kartei.pnlUebersetzung, 11, 6);
    QVERIFY(platform::TextFits(kartei.pnlUebersetzung));
    QVERIFY2(kartei.pnlUebersetzung->font().pixelSize() >= 9,
             qPrintable(QString::number(kartei.pnlUebersetzung->font().pixelSize())));
}

void tst_u_Train_a0_1_Kartei::statisticsWithManyFiguresShowsThemWhole_data()
{
    QTest::addColumn<QString>("konfiguration");  // fontconfig's, in data/fonts; empty: the system's own
    QTest::addColumn<QString>("familie");        // the sans-serif face it gives
    QTest::addColumn<int>("groesser");           // points added to the default font
    QTest::newRow("the system's face") << QString() << QString() << 0;
    for (const auto& [datei, familie] : {std::pair{"dejavu.conf", "DejaVu Sans"}, {"noto.conf", "Noto Sans"}}) {
        QTest::addRow("%s", familie) << QString::fromLatin1(datei) << QString::fromLatin1(familie) << 0;
        QTest::addRow("%s, a size larger", familie) << QString::fromLatin1(datei) << QString::fromLatin1(familie) << 1;
    }
}

// Every day of the next two weeks with cards due, in large numbers, in each
// sans-serif face the package recommends, at the default size and a size
// larger: the figures in words are whole above "&Schließen", every day is
// named beneath its bar, and the window with a title bar fits 1366 x 768.
void tst_u_Train_a0_1_Kartei::statisticsWithManyFiguresShowsThemWhole()
{
    QFETCH(QString, konfiguration);
    QFETCH(QString, familie);
    QFETCH(int, groesser);
    if (!konfiguration.isEmpty()) {
        const QString datei = QStringLiteral(LUMERIX_TEST_DATA "/fonts/") + konfiguration;
        if (qEnvironmentVariable("FONTCONFIG_FILE") != datei) {
            // fontconfig reads its configuration once: the face is tried in a run of its own
            QProcess lauf;
            QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
            umgebung.insert(QStringLiteral("FONTCONFIG_FILE"), datei);
            lauf.setProcessEnvironment(umgebung);
            lauf.setProcessChannelMode(QProcess::MergedChannels);
            lauf.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("statisticsWithManyFiguresShowsThemWhole:")
                        + QString::fromUtf8(QTest::currentDataTag())});
            QVERIFY(lauf.waitForFinished(120000));
            const QString ausgabe = QString::fromUtf8(lauf.readAll());
            if (ausgabe.contains(QStringLiteral("SKIP   :")))
                QSKIP(qPrintable(ausgabe.section(QStringLiteral("SKIP   :"), 1).section(QLatin1Char('\n'), 0, 0)));
            QVERIFY2(lauf.exitStatus() == QProcess::NormalExit && lauf.exitCode() == 0, qPrintable(ausgabe));
            QVERIFY2(ausgabe.contains(QStringLiteral("PASS   : tst_u_Train_a0_1_Kartei::"
                                                     "statisticsWithManyFiguresShowsThemWhole(")),
                     qPrintable(ausgabe));
            return;
        }
        if (QFontInfo(QApplication::font()).family() != familie)
            QSKIP(qPrintable(familie + QStringLiteral(" is not installed (fonts-dejavu-core, fonts-noto-core)")));
    }
    const QFont vorher = QApplication::font();
    const auto zurueck = qScopeGuard([&] { QApplication::setFont(vorher); });
    QFont schrift = vorher;
    schrift.setPointSize(vorher.pointSize() + groesser);
    QApplication::setFont(schrift);

    uKarteikasten::Statistik zahlen;
    zahlen.karten = 98765432;
    zahlen.neu = 1234567;
    zahlen.proFach = {21234567, 22345678, 23456789, 24567890, 25678901};
    for (std::size_t tag = 0; tag < zahlen.faelligAm.size(); ++tag)
        zahlen.faelligAm[tag] = 1000001 + tag * 1111111;
    uLernstand::Rueckblick rueckblick;
    for (std::size_t tag = 0; tag < rueckblick.gewusst.size(); ++tag) {
        rueckblick.gewusst[tag] = 1000003 + tag * 7;
        rueckblick.nichtGewusst[tag] = 99999 + tag;
    }
    TfrmStatistik statistik(zahlen, TfrmTrain_a0_1_Kartei::Titel(Richtung::Umgekehrt), nullptr, kHeute, rueckblick);
    statistik.show();
    QVERIFY(QTest::qWaitForWindowExposed(&statistik));
    QVERIFY(statistik.lblZahlen->text().contains(QStringLiteral("in 13 Tagen 15444444 Karten")));
    QVERIFY(
        statistik.lblZahlen->text().contains(QString::fromUtf8("heute 1100234 Antworten, 1000206 gewusst (91 %).")));
    QVERIFY2(statistik.width() <= 1366 && statistik.height() + kTitelleiste <= 768,
             "with its title bar, the window fits a screen of 1366 x 768");
    QVERIFY(platform::TextFits(statistik.lblZahlen));
    QVERIFY(statistik.lblZahlen->geometry().bottom() < statistik.cmdClose->geometry().top());
    QVERIFY(statistik.cmdClose->geometry().bottom() < statistik.height());
    QVERIFY(statistik.lblZahlen->geometry().top() > statistik.chtFaellig->geometry().bottom());
    // every day is named beneath its bar, today's first or last
    for (const QChartView* tageweise : {statistik.chtFaellig, statistik.chtAntworten, statistik.chtAnteil})
        QCOMPARE(ShownDays(tageweise), Days(tageweise));
    QCOMPARE(ShownDays(statistik.chtFaellig).first(), QStringLiteral("heute"));
    QCOMPARE(ShownDays(statistik.chtAntworten).last(), QStringLiteral("heute"));
    QCOMPARE(ShownDays(statistik.chtAnteil).last(), QStringLiteral("heute"));
    QCOMPARE(statistik.windowTitle(),
             QString::fromUtf8("Statistik – Karteikasten, umgekehrt (von der Übersetzung zum Wort)"));
}

// The share known on days at and near 100 % (and far below) on the narrow
// bars of "Anteil gewusst je Tag", and counts of cards due in many digits:
// every bar's value stands whole over its own bar, within the chart, apart
// from its neighbours', in a colour that reads on the bar and beside it.
void tst_u_Train_a0_1_Kartei::everyBarsValueIsReadable()
{
    uKarteikasten::Statistik zahlen;
    zahlen.karten = 40000000;
    for (std::size_t tag = 0; tag < zahlen.faelligAm.size(); ++tag)
        zahlen.faelligAm[tag] = tag % 3 == 0 ? 12345678 : tag;
    uLernstand::Rueckblick rueckblick;
    const int gewusst[] = {100, 97,  96, 95, 99,  1,   100, 50, 98, 100, 0,  97, 3,   100, 96,
                           95,  100, 12, 97, 100, 100, 100, 96, 5,  100, 97, 95, 100, 33,  100};
    for (std::size_t tag = 0; tag < rueckblick.gewusst.size(); ++tag) {
        rueckblick.gewusst[tag] = std::size_t(gewusst[tag]);
        rueckblick.nichtGewusst[tag] = std::size_t(100 - gewusst[tag]);
    }
    TfrmStatistik statistik(zahlen, TfrmTrain_a0_1_Kartei::Titel(Richtung::Hin), nullptr, kHeute, rueckblick);
    statistik.show();
    QVERIFY(QTest::qWaitForWindowExposed(&statistik));
    for (const QChartView* view : {statistik.chtAnteil, statistik.chtFaellig}) {
        const QChart* chart = view->chart();
        const QList<qreal> werte = Balken(view);
        QBarSet* set = qobject_cast<const QAbstractBarSeries*>(chart->series().value(0))->barSets().value(0);
        const QRectF flaeche = chart->mapRectToScene(chart->plotArea());
        const qreal breite = flaeche.width() / werte.size();
        QList<QRectF> gezeigt;
        for (qsizetype i = 0; i < werte.size(); ++i) {
            if (werte[i] == 0)
                continue;  // no bar: its day's words say so
            const QString wert = QString::number(werte[i], 'f', 0);
            const QRectF raum(flaeche.left() + i * breite, flaeche.top(), breite, flaeche.height());
            const QGraphicsTextItem* text = nullptr;
            for (const QGraphicsItem* item : view->scene()->items()) {
                const auto* t = dynamic_cast<const QGraphicsTextItem*>(item);
                if (t && t->isVisible() && t->toPlainText() == wert && raum.contains(t->sceneBoundingRect().center()))
                    text = t;
            }
            QVERIFY2(text, qPrintable(QStringLiteral("%1: %2 on bar %3").arg(chart->title(), wert).arg(i)));
            const QRectF rand = text->sceneBoundingRect().adjusted(1, 1, -1, -1);  // the text's margin
            QVERIFY2(
                flaeche.contains(rand) && rand.left() >= raum.left() - 1 && rand.right() <= raum.right() + 1,
                qPrintable(QStringLiteral("%1: %2 on bar %3 reaches past its room").arg(chart->title(), wert).arg(i)));
            for (const QRectF& anderer : std::as_const(gezeigt))
                QVERIFY(!anderer.intersects(rand));
            gezeigt << rand;
            const QColor farbe = text->defaultTextColor();
            QVERIFY2(Kontrast(farbe, Qt::white) >= 4.5 && Kontrast(farbe, set->color()) >= 4.5,
                     qPrintable(farbe.name() + QStringLiteral(" on ") + set->color().name()));
        }
    }
    // and each day's share stands in the words as well
    QVERIFY(statistik.lblZahlen->text().contains(QString::fromUtf8("; am ")
                                                 + QDate::fromJulianDay(kHeute - 26).toString(QStringLiteral("d.M."))
                                                 + QString::fromUtf8(" 100 Antworten, 95 gewusst (95 %);")));
}

void tst_u_Train_a0_1_Kartei::answerKeysAfterTheMenu_data()
{
    QTest::addColumn<bool>("karteikasten");
    QTest::newRow("Karteikasten") << true;
    QTest::newRow("View & Show, in the same window") << false;
}

// The trainer's menu opened with the mouse and closed with Esc: the next N
// answers the card on show, and so does B.
void tst_u_Train_a0_1_Kartei::answerKeysAfterTheMenu()
{
    QFETCH(bool, karteikasten);
    ListedFiles files;
    files.Add("drei.lum", DreiWoerter);
    std::unique_ptr<TTrainerFenster> trainer;
    if (karteikasten)
        trainer = std::make_unique<TfrmTrain_a0_1_Kartei>(Richtung::Hin, nullptr, datei_);
    else
        trainer = std::make_unique<TfrmTrain_a0_1_VnS>();
    trainer->show();
    QVERIFY(QTest::qWaitForWindowActive(trainer.get()));
    for (const int key : {Qt::Key_N, Qt::Key_B}) {
        const QString vorher = trainer->lblStatus->text() + trainer->pnlVokabel->text();
        QTest::mouseClick(trainer->MainMenu1, Qt::LeftButton, {},
                          trainer->MainMenu1->actionGeometry(trainer->Datei1->menuAction()).center());
        QTRY_VERIFY(trainer->Datei1->isVisible());
        QTest::keyClick(trainer->Datei1, Qt::Key_Escape);
        QTRY_VERIFY(!trainer->Datei1->isVisible());
        QCoreApplication::processEvents();  // as the event loop runs between two keys
        // the key goes where the window sends its keys (the offscreen platform
        // does not hand the activation back from the closed menu by itself)
        QVERIFY(trainer->focusWidget());
        QTest::keyClick(trainer->focusWidget(), Qt::Key(key));
        QVERIFY2(trainer->lblStatus->text() + trainer->pnlVokabel->text() != vorher, qPrintable(vorher));
    }
}

// "Karteikasten-Einstellungen": named fields reached by their access keys,
// kept in the program's own configuration file and nowhere else, and the
// next sitting brings in only the new cards set.
void tst_u_Train_a0_1_Kartei::settingsByKeyboardAreKept()
{
    const QString konfiguration = uEinstellungen::Datei();
    QVERIFY(!konfiguration.isEmpty());
    QDir(QFileInfo(konfiguration).absolutePath()).removeRecursively();
    ListedFiles files;
    files.Add("drei.lum", DreiWoerter);
    {
        OpenKartei kartei(Richtung::Hin, datei_);
        QCOMPARE(kartei->mnuEinstellungen->text(), QStringLiteral("Karteikasten-Einstellungen"));
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<TfrmKarteikastenEinstellungen*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Karteikasten-Einstellungen"));
            QCOMPARE(dialog->Einstellungen(), uEinstellungen::Karteikasten{});  // nothing kept yet: the defaults
            QCOMPARE(dialog->spnNeuProTag->accessibleName(), QStringLiteral("Neue Karten pro Tag"));
            QCOMPARE(dialog->spnRetention->accessibleName(),
                     QString::fromUtf8("Fällige Karten noch gewusst in Prozent"));
            // named apart from the trainers' "&Behalten" (a card not known),
            // with what a higher value costs in one whole line beneath it
            const auto* form = qobject_cast<QFormLayout*>(dialog->layout());
            QVERIFY(form);
            const auto* name = qobject_cast<QLabel*>(form->labelForField(dialog->spnRetention));
            QVERIFY(name);
            QCOMPARE(name->text(), QString::fromUtf8("Fällige Karten noch &gewusst (80 bis 97 %):"));
            QCOMPARE(
                dialog->lblKosten->text(),
                QString::fromUtf8("Höher heißt: Karten kommen früher wieder, jeden Tag gibt es mehr Wiederholungen."));
            QVERIFY(dialog->lblKosten->isVisible());
            QVERIFY(!dialog->lblKosten->wordWrap());
            QVERIFY(dialog->lblKosten->width() >= dialog->lblKosten->sizeHint().width());
            QVERIFY(dialog->spnRetention->accessibleDescription().endsWith(dialog->lblKosten->text()));
            QTest::keyClick(dialog, Qt::Key_N, Qt::AltModifier);
            QVERIFY(dialog->spnNeuProTag->hasFocus());
            QTest::keyClick(dialog->spnNeuProTag, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dialog->spnNeuProTag, QStringLiteral("2"));
            QTest::keyClick(dialog, Qt::Key_G, Qt::AltModifier);
            QVERIFY(dialog->spnRetention->hasFocus());
            QTest::keyClick(dialog->spnRetention, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dialog->spnRetention, QStringLiteral("99"));  // beyond 97: not taken
            QCOMPARE(dialog->spnRetention->value(), 90);
            QTest::keyClick(dialog->spnRetention, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dialog->spnRetention, QStringLiteral("85"));
            // how the cards are asked: revealed, written or chosen
            QCOMPARE(dialog->cboAbfrage->currentText(), QStringLiteral("Aufdecken"));
            QCOMPARE(dialog->cboAbfrage->accessibleName(), QStringLiteral("Abfrage"));
            QTest::keyClick(dialog, Qt::Key_A, Qt::AltModifier);
            QVERIFY(dialog->cboAbfrage->hasFocus());
            QTest::keyClick(dialog->cboAbfrage, Qt::Key_Down);
            QCOMPARE(dialog->cboAbfrage->currentText(), QStringLiteral("Schreiben"));
            QTest::keyClick(dialog->cboAbfrage, Qt::Key_Return);
        });
        kartei->mnuEinstellungen->trigger();
    }
    QCOMPARE(uEinstellungen::Lesen(), (uEinstellungen::Karteikasten{2, 85, uLernstand::Abfrage::Schreiben}));
    QCOMPARE(QDir(QFileInfo(konfiguration).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("lumerix.conf")});
    {
        OpenKartei kartei(Richtung::Hin, datei_);
        QCOMPARE(kartei->lblStatus->text(), QStringLiteral("0 Wdh. + 2 neu, Fach 1, Schreiben"));
    }
    QDir(QFileInfo(konfiguration).absolutePath()).removeRecursively();
}

// Ctrl+Plus and Ctrl+Minus in every trainer: both panels take the step, the
// size is kept for the next trainer window, Ctrl+0 and a kept value that is
// out of range or no number give the program's own 11 pixels, and at the
// largest step the card and its answers are still shown whole.
void tst_u_Train_a0_1_Kartei::cardTextSizeIsKept_data()
{
    QTest::addColumn<bool>("karteikasten");
    QTest::addColumn<Richtung>("richtung");
    QTest::newRow("View & Show") << false << Richtung::Hin;
    QTest::newRow("View & Show, umgekehrt") << false << Richtung::Umgekehrt;
    QTest::newRow("Karteikasten") << true << Richtung::Hin;
    QTest::newRow("Karteikasten, umgekehrt") << true << Richtung::Umgekehrt;
}

void tst_u_Train_a0_1_Kartei::cardTextSizeIsKept()
{
    QFETCH(bool, karteikasten);
    QFETCH(Richtung, richtung);
    const QString konfiguration = uEinstellungen::Datei();
    QVERIFY(!konfiguration.isEmpty());
    const QString schluessel = QStringLiteral("Trainer/SchriftgroessePixel");
    const auto behalten = [&](const QVariant& wert) {
        QSettings settings(konfiguration, QSettings::IniFormat);
        if (wert.isValid())
            settings.setValue(schluessel, wert);
        else
            settings.remove(schluessel);
    };
    behalten({});
    const auto vergessen = qScopeGuard([&] { behalten({}); });
    ListedFiles files;
    files.Add("drei.lum", DreiWoerter);
    const auto oeffnen = [&] {
        std::unique_ptr<TTrainerFenster> trainer;
        if (karteikasten)
            trainer = std::make_unique<TfrmTrain_a0_1_Kartei>(richtung, nullptr, datei_);
        else
            trainer = std::make_unique<TfrmTrain_a0_1_VnS>(richtung);
        trainer->show();
        if (!QTest::qWaitForWindowActive(trainer.get()))
            qWarning("the trainer did not become active");
        return trainer;
    };
    const auto druecken = [](TTrainerFenster* trainer, Qt::Key key) {
        QVERIFY(trainer->focusWidget());
        QTest::keyClick(trainer->focusWidget(), key, Qt::ControlModifier);
    };
    const auto groesse = [](const TTrainerFenster* trainer) {
        const int pixels = trainer->pnlVokabel->font().pixelSize();
        return trainer->pnlUebersetzung->font().pixelSize() == pixels ? pixels : -1;
    };
    {
        const auto trainer = oeffnen();
        QVERIFY(!trainer->pnlVokabel->text().isEmpty());
        QCOMPARE(groesse(trainer.get()), 11);  // nothing kept: the program's own look
        QCOMPARE(trainer->pnlVokabel->font().family(), trainer->font().family());
        druecken(trainer.get(), Qt::Key_Plus);
        druecken(trainer.get(), Qt::Key_Plus);
        druecken(trainer.get(), Qt::Key_Minus);
        QCOMPARE(groesse(trainer.get()), 13);
        QCOMPARE(trainer->cmdNext->font().pixelSize(), 11);  // only the card's text
    }
    {
        const auto trainer = oeffnen();
        QCOMPARE(groesse(trainer.get()), 13);
        for (int i = 0; i < 8; ++i)
            druecken(trainer.get(), Qt::Key_Plus);
        QTest::keyClick(trainer->focusWidget(), Qt::Key_S);  // the answers, whole at the largest step
        QVERIFY(!trainer->pnlUebersetzung->text().startsWith(QLatin1String("****")));
        for (const QLabel* panel : {trainer->pnlVokabel, trainer->pnlUebersetzung}) {
            QVERIFY(panel->font().pixelSize() > 13 && panel->font().pixelSize() <= uEinstellungen::kSchriftMax);
            QVERIFY(platform::TextFits(panel));
        }
        druecken(trainer.get(), Qt::Key_Minus);  // from the largest step, not from beyond it
        QCOMPARE(groesse(trainer.get()), 24);
        druecken(trainer.get(), Qt::Key_0);
        QCOMPARE(groesse(trainer.get()), 11);
    }
    for (const QVariant& falsch : {QVariant(33), QVariant(10), QVariant(QStringLiteral("gross"))}) {
        behalten(falsch);
        const auto trainer = oeffnen();
        QVERIFY2(groesse(trainer.get()) == 11, qPrintable(falsch.toString()));
    }
}

// The Abgleichsordner chosen in the Karteikasten-Einstellungen: a sitting
// takes in another installation's answers (a card it knew is no new card
// here), names a damaged record once, writes its own answers to this
// installation's journal, and goes on with the folder away, saying so.
void tst_u_Train_a0_1_Kartei::progressSharedThroughAFolder()
{
    const QString ordner = daten_.filePath(QStringLiteral("stick"));
    QVERIFY(QDir().mkpath(ordner));
    ListedFiles files;
    files.Add("drei.lum", DreiWoerter);
    {
        OpenKartei kartei(Richtung::Hin, datei_);
        ScriptedFileDialogs dialoge;
        dialoge.answers << QStringList{ordner};
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<TfrmKarteikastenEinstellungen*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->edtAbgleichsordner->text(), QString());
            QCOMPARE(dialog->edtAbgleichsordner->accessibleName(), QStringLiteral("Abgleichsordner"));
            QTest::keyClick(dialog, Qt::Key_O, Qt::AltModifier);
            QVERIFY(dialog->edtAbgleichsordner->hasFocus());
            QTest::keyClick(dialog, Qt::Key_W, Qt::AltModifier);  // a button's key clicks it a moment later
            QTRY_COMPARE(dialoge.requests.size(), 1);
            QCOMPARE(dialoge.requests[0].kind, platform::FileDialogKind::Folder);
            QCOMPARE(dialog->edtAbgleichsordner->text(), QDir::toNativeSeparators(ordner));
            dialog->accept();
        });
        kartei->mnuEinstellungen->trigger();
    }
    QCOMPARE(uEinstellungen::Lesen().abgleichsordner, ordner);

    // another installation knew "Haus" yesterday (due in a week) and wrote a line that came damaged
    const std::uint64_t fremd = 0x0f0f0f0f0f0f0f0full;
    const qint64 gestern = QDateTime(QDate::fromJulianDay(kHeute - 1), QTime(20, 0)).toSecsSinceEpoch();
    QByteArray journal = uJournal::Kopf(fremd)
                         + uJournal::Zeile(uJournal::Satz{1, uJournal::Art::Antwort, gestern, kHeute - 1, Richtung::Hin,
                                                          int(uFSRS::Note::Easy), 0, std::nullopt, 8, "Haus"})
                         + "2\tA\tkaputt\n";
    QVERIFY(QDir().mkpath(uJournal::Ordner(ordner)));
    QFile datei(QDir(uJournal::Ordner(ordner)).filePath(uJournal::Dateiname(fremd)));
    QVERIFY(datei.open(QIODevice::WriteOnly) && datei.write(journal) == journal.size());
    datei.close();
    {
        ScriptedMessageBoxes boxes;
        OpenKartei kartei(Richtung::Hin, datei_);
        QCOMPARE(kartei->lblStatus->text(), QStringLiteral("0 Wdh. + 2 neu, Fach 1"));
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(describe(boxes.shown[0]),
                 describe(QStringLiteral("Abgleich"),
                          QString::fromUtf8("Im Journal %1 ist Zeile 3 beschädigt; sie wird übergangen.")
                              .arg(uJournal::Dateiname(fremd)),
                          platform::MsgIcon::Information));
        kartei->cmdNext->click();  // known
    }
    const uJournal::Gelesen eigenes = uJournal::Lesen([] {
        QFile f(QDir(uJournal::Ordner(uEinstellungen::Lesen().abgleichsordner))
                    .filePath(uJournal::Dateiname(uEinstellungen::Geraet())));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }());
    QCOMPARE(eigenes.saetze.size(), std::size_t(1));
    QVERIFY(eigenes.saetze[0].frage == "Baum" || eigenes.saetze[0].frage == "Hund");
    {
        // named once: the next sitting says nothing of it
        ScriptedMessageBoxes boxes;
        OpenKartei kartei(Richtung::Hin, datei_);
        QCOMPARE(boxes.shown.size(), 0);
    }

    // the stick pulled out: the sitting goes on and says so
    QVERIFY(QDir(ordner).removeRecursively());
    {
        OpenKartei kartei(Richtung::Hin, datei_);
        QCOMPARE(kartei->lblStatus->text(), QStringLiteral("0 Wdh. + 1 neu, Fach 1, Abgleichsordner fehlt"));
        kartei->cmdNext->click();  // known
    }
    QVERIFY(!QFileInfo::exists(ordner));
    QFile::remove(uEinstellungen::Datei());
}

QTEST_MAIN(tst_u_Train_a0_1_Kartei)
#include "tst_u_Train_a0_1_Kartei.moc"

void tst_u_Train_a0_1_Kartei::writtenAnswerIsJudged_data()
{
    QTest::addColumn<QString>("frage");
    QTest::addColumn<QStringList>("antworten");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("urteil");  // the words the verdict begins with
    QTest::addColumn<int>("note");
    const auto u = [](const char* text) { return QString::fromUtf8(text); };
    const int good = int(uFSRS::Note::Good), hard = int(uFSRS::Note::Hard), again = int(uFSRS::Note::Again);
    QTest::newRow("German, bracketed forms left out")
        << u("to go") << QStringList{u("gehen (ging, gegangen)")} << u("gehen") << u("richtig") << good;
    QTest::newRow("German, ae for ä") << u("bear") << QStringList{u("Bär")} << u("Baer") << u("fast richtig: Bär")
                                      << hard;
    QTest::newRow("German, one letter wrong")
        << u("house") << QStringList{u("Gebäude"), u("Haus")} << u("Gebände") << u("fast richtig: Gebäude") << hard;
    QTest::newRow("Polish, marks left off")
        << u("Quelle") << QStringList{u("źródło")} << u("zrodlo") << u("fast richtig: źródło") << hard;
    QTest::newRow("Polish, right") << u("Tag") << QStringList{u("dzień")} << u(" dzień ") << u("richtig") << good;
    QTest::newRow("Russian, right of two") << u("Hund") << QStringList{u("собака"), u("пёс")} << u("пёс")
                                           << u("richtig; alle Antworten: собака, пёс") << good;
    QTest::newRow("Russian, е for ё") << u("Tanne") << QStringList{u("ёлка")} << u("елка") << u("fast richtig: ёлка")
                                      << hard;
    QTest::newRow("Russian, wrong") << u("Katze") << QStringList{u("кошка")} << u("собака")
                                    << u("falsch, richtig ist: кошка; Ihre Antwort: собака") << again;
    QTest::newRow("Japanese, right") << u("Katze") << QStringList{u("ねこ")} << u("ねこ") << u("richtig") << good;
    QTest::newRow("Japanese, wrong") << u("Hund") << QStringList{u("いぬ")} << u("ねこ")
                                     << u("falsch, richtig ist: いぬ; Ihre Antwort: ねこ") << again;
    QTest::newRow("nothing typed") << u("Baum") << QStringList{u("tree")} << QString() << u("falsch, richtig ist: tree")
                                   << again;
}

// Typed through the real window: Enter judges, the verdict is shown and
// announced, the answer is kept at once with its grade and the due day that
// grade gives, and Enter again goes on (a wrong card comes again).
void tst_u_Train_a0_1_Kartei::writtenAnswerIsJudged()
{
    QFETCH(QString, frage);
    QFETCH(QStringList, antworten);
    QFETCH(QString, eingabe);
    QFETCH(QString, urteil);
    QFETCH(int, note);
    const AbfrageEingestellt schreiben(uLernstand::Abfrage::Schreiben);
    TStrArray zeile{frage.toStdString()};
    for (const QString& antwort : antworten)
        zeile.push_back(antwort.toStdString());
    ListedFiles files;
    AddTable(files, "liste.tsv", {zeile});
    OpenKartei kartei(Richtung::Hin, datei_);
    QCOMPARE(kartei->Abfrage(), uLernstand::Abfrage::Schreiben);
    QVERIFY(kartei->lblStatus->text().endsWith(QStringLiteral(", Schreiben")));
    QVERIFY(kartei->accessibleDescription().contains(QStringLiteral("Abfrage Schreiben")));
    QCOMPARE(kartei->pnlVokabel->text(), frage);
    QCOMPARE(QApplication::focusWidget(), kartei->edtAntwort);
    Tippen(kartei->edtAntwort, eingabe);
    QCOMPARE(kartei->edtAntwort->text(), eingabe);
    Press(Qt::Key_Return);
    QVERIFY2(kartei->lblUrteil->accessibleName().startsWith(urteil), qPrintable(kartei->lblUrteil->accessibleName()));
    QVERIFY(kartei->lblUrteil->isVisible());
    QCOMPARE(kartei->cmdDochGewusst->isVisible(), note != int(uFSRS::Note::Good));
    // kept before the learner goes on
    const std::vector<uLernstand::Antwort> verlauf = Verlauf(datei_);
    QCOMPARE(verlauf.size(), std::size_t(1));
    QCOMPARE(int(verlauf[0].note), note);
    QCOMPARE(verlauf[0].abfrage, uLernstand::Abfrage::Schreiben);
    const uKarteikasten::Stand erwartet =
        uKarteikasten::Fsrs().Planen(uKarteikasten::Neu(kHeute), uFSRS::Note(note), kHeute, false);
    {
        uLernstand::Lernstand lernstand(datei_);
        const TStrArray2D set{zeile};
        QCOMPARE(lernstand.Laden(Richtung::Hin, uKartensatz::Kartensatz(set), kHeute)[0].faellig, erwartet.faellig);
    }
    Press(Qt::Key_Return);
    if (note == int(uFSRS::Note::Again)) {
        QCOMPARE(kartei->pnlVokabel->text(), frage);  // again, until it is known
        QVERIFY(kartei->edtAntwort->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), kartei->edtAntwort);
    } else {
        QVERIFY(kartei->pnlUebersetzung->text().startsWith(QStringLiteral("Das wars ... 1 Karte beantwortet")));
        QVERIFY(kartei->pnlUebersetzung->text().contains(
            note == int(uFSRS::Note::Good) ? QStringLiteral("Richtig: 1, fast richtig: 0, falsch: 0.")
                                           : QStringLiteral("Richtig: 0, fast richtig: 1, falsch: 0.")));
    }
}

// "Doch gewusst" turns a wrong answer into a right one, kept as Good in the
// answer's place; Ctrl+Z then takes it back, and the card is asked again.
void tst_u_Train_a0_1_Kartei::writtenAnswerKnownAfterAllAndTakenBack()
{
    const AbfrageEingestellt schreiben(uLernstand::Abfrage::Schreiben);
    ListedFiles files;
    files.Add("eins.lum", {{"Haus", "house"}});
    OpenKartei kartei(Richtung::Hin, datei_);
    QTest::keyClicks(kartei->edtAntwort, QStringLiteral("home"));
    Press(Qt::Key_Return);
    QCOMPARE(kartei->lblUrteil->accessibleName(), QStringLiteral("falsch, richtig ist: house; Ihre Antwort: home"));
    QCOMPARE(kartei->cmdDochGewusst->text(), QStringLiteral("&Doch gewusst"));
    Press(Qt::Key_D);  // its access letter, alone
    QVERIFY(kartei->lblUrteil->accessibleName().startsWith(QStringLiteral("richtig (doch gewusst)")));
    QVERIFY(!kartei->cmdDochGewusst->isVisible());
    std::vector<uLernstand::Antwort> verlauf = Verlauf(datei_);
    QCOMPARE(verlauf.size(), std::size_t(1));
    QCOMPARE(verlauf[0].note, uFSRS::Note::Good);
    Press(Qt::Key_Return);
    QVERIFY(kartei->pnlUebersetzung->text().contains(QStringLiteral("Richtig: 1, fast richtig: 0, falsch: 0.")));

    // undone from the end of the sitting: the card is asked again, nothing is kept
    QVERIFY(kartei->mnuRueckgaengig->isEnabled());
    QCOMPARE(kartei->mnuRueckgaengig->text(), QString::fromUtf8("Rückgängig"));
    Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(kartei->pnlVokabel->text(), QStringLiteral("Haus"));
    QCOMPARE(QApplication::focusWidget(), kartei->edtAntwort);
    QVERIFY(kartei->lblStatus->accessibleName().startsWith(QString::fromUtf8("Antwort zurückgenommen")));
    QVERIFY(Verlauf(datei_).empty());
    {
        uLernstand::Lernstand lernstand(datei_);
        QVERIFY(lernstand.Laden(Richtung::Hin, uKartensatz::Kartensatz(TStrArray2D{{"Haus", "house"}}), kHeute)[0].neu);
    }
    // Ctrl+Z in the line while typing takes the answer back too, not the typing
    QTest::keyClicks(kartei->edtAntwort, QStringLiteral("house"));
    Press(Qt::Key_Return);
    QCOMPARE(kartei->lblUrteil->accessibleName(), QStringLiteral("richtig"));
    QCOMPARE(Verlauf(datei_).size(), std::size_t(1));
    Press(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(Verlauf(datei_).empty());
    QVERIFY(!kartei->mnuRueckgaengig->isEnabled());
}

// Four answers, keys 1 to 4: the card's own among three of other cards; the
// right one is Good, a wrong one Again with the right answer told.
void tst_u_Train_a0_1_Kartei::chosenAnswers()
{
    const AbfrageEingestellt auswaehlen(uLernstand::Abfrage::Auswaehlen);
    const TStrArray2D set{
        {"Hund", "собака"}, {"Katze", "кошка"}, {"Haus", "дом"}, {"Baum", "дерево"}, {"Wasser", "вода"}};
    ListedFiles files;
    AddTable(files, "russisch.tsv", set);
    OpenKartei kartei(Richtung::Hin, datei_);
    QVERIFY(kartei->lblStatus->text().endsWith(QString::fromUtf8(", Auswählen")));
    std::map<QString, QString> loesung;
    for (const TStrArray& zeile : set)
        loesung[QString::fromStdString(zeile[0])] = QString::fromStdString(zeile[1]);
    bool falschGewaehlt = false;
    std::vector<uFSRS::Note> noten;
    while (kartei->Sitzung() && !kartei->Sitzung()->Fertig()) {
        const QString richtig = loesung[kartei->pnlVokabel->text()];
        int treffer = -1, daneben = -1;
        for (int i = 0; i < 4; ++i) {
            QVERIFY(kartei->cmdAuswahl[i]->isVisible());
            QVERIFY(kartei->cmdAuswahl[i]->text().startsWith(QStringLiteral("&%1  ").arg(i + 1)));
            (kartei->cmdAuswahl[i]->text().mid(4) == richtig ? treffer : daneben) = i;
        }
        QVERIFY(treffer >= 0 && daneben >= 0);
        const int gewaehlt = falschGewaehlt ? treffer : daneben;
        Press(Qt::Key_1 + gewaehlt);
        QCOMPARE(kartei->lblUrteil->accessibleName(),
                 falschGewaehlt ? QStringLiteral("richtig") : QStringLiteral("falsch, richtig ist: ") + richtig);
        noten.push_back(falschGewaehlt ? uFSRS::Note::Good : uFSRS::Note::Again);
        falschGewaehlt = true;
        for (QPushButton* button : kartei->cmdAuswahl)
            QVERIFY(!button->isEnabled());
        QCOMPARE(QApplication::focusWidget(), kartei->cmdNext);
        Press(Qt::Key_Return);
    }
    QVERIFY(kartei->pnlUebersetzung->text().contains(QStringLiteral("Richtig: 5, fast richtig: 0, falsch: 1.")));
    std::vector<uFSRS::Note> gehalten;
    for (const uLernstand::Antwort& antwort : Verlauf(datei_)) {
        QCOMPARE(antwort.abfrage, uLernstand::Abfrage::Auswaehlen);
        gehalten.push_back(antwort.note);
    }
    QCOMPARE(gehalten, noten);
}
