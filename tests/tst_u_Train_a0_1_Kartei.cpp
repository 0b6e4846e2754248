// The Karteikasten trainer, driven through its real widgets on real files put
// on a real list, with its progress in a database of the test's own: a
// sitting of new cards with "gewusst" and "nicht gewusst" (a card not known
// comes again after the others), the status line, the progress kept when the
// store is opened again and a new window goes on from it, the window when
// nothing is due, the reversed direction kept apart, and the statistics
// window's figures.

#include "platform/widgets/WindowLook.h"
#include "support/ListedFiles.h"
#include "support/WindowTesting.h"
#include "training/uLernstand.h"
#include "training/widgets/u_Statistik.h"
#include "training/widgets/u_Train_a0_1_Kartei.h"
#include "training/widgets/u_Train_a0_1_VnS.h"

#include <QAction>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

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

QList<qreal> Balken(const QChartView* view)
{
    const auto* series = qobject_cast<const QBarSeries*>(view->chart()->series().value(0));
    if (!series || series->barSets().isEmpty())
        return {};
    QList<qreal> values;
    for (int i = 0; i < series->barSets()[0]->count(); ++i)
        values << series->barSets()[0]->at(i);
    return values;
}

}  // namespace

class tst_u_Train_a0_1_Kartei : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void window();
    void sitting();
    void progressKeptAcrossWindows();
    void nothingDue();
    void reversedIsKeptApart();
    void statistics();

private:
    QTemporaryDir daten_;
    QString datei_;
    int nummer_ = 0;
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
    // a database of each test's own
    datei_ = daten_.filePath(QStringLiteral("lernstand-%1.sqlite").arg(++nummer_));
}

void tst_u_Train_a0_1_Kartei::window()
{
    ListedFiles files;
    files.Add("drei.lum", DreiWoerter);
    OpenKartei kartei(Richtung::Hin, datei_);
    QCOMPARE(kartei->objectName(), QStringLiteral("frmTrain_a0_1_Kartei"));
    QCOMPARE(kartei->windowTitle(), QStringLiteral("frmTrain_a0_1_Kartei"));
    // the trainer's window: its size and every control's place
    const TfrmTrain_a0_1_VnS trainer;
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
                                QStringLiteral("Statistik"), QStringLiteral("-"), QStringLiteral("Abbrechen")}));
    QCOMPARE(TabOrder(kartei.window.get()),
             (QStringList{QStringLiteral("cmdNext"), QStringLiteral("cmdNext2"), QStringLiteral("cmdClose")}));
    // every label has a name for a screen reader, the panels name what they show
    QVERIFY(!kartei->accessibleName().isEmpty());
    for (const QLabel* label : kartei->findChildren<QLabel*>())
        QVERIFY2(!label->accessibleName().isEmpty(), qPrintable(label->objectName()));
    QCOMPARE(kartei->pnlVokabel->accessibleName(), QStringLiteral("Vokabel: ") + kartei->pnlVokabel->text());
    QVERIFY(kartei->pnlUebersetzung->accessibleName().endsWith(QStringLiteral(" verdeckt")));
    QCOMPARE(kartei->lblStatus->accessibleName(), QStringLiteral("Noch 3 Karten, Fach 1"));
    // the longest status it can show ends within the window
    kartei->SetStatusText(TfrmTrain_a0_1_Kartei::StatusText(1234567, 5));
    QVERIFY(kartei->lblStatus->geometry().right() < kartei->width());
    QVERIFY(platform::TextFits(kartei->lblStatus));
}

void tst_u_Train_a0_1_Kartei::sitting()
{
    ListedFiles files;
    files.Add("drei.lum", DreiWoerter);
    {
        OpenKartei kartei(Richtung::Hin, datei_);
        QCOMPARE(kartei->lblStatus->text(), QStringLiteral("3 verbleiben, Fach 1"));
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
        QCOMPARE(kartei->lblStatus->text(), QStringLiteral("3 verbleiben, Fach 1"));
        QVERIFY(kartei->pnlVokabel->text() != ersteKarte);
        Press(Qt::Key_N);
        QCOMPARE(kartei->lblStatus->text(), QStringLiteral("2 verbleiben, Fach 1"));
        QVERIFY(kartei->pnlVokabel->text() != ersteKarte);
        Press(Qt::Key_N);
        QCOMPARE(kartei->lblStatus->text(), QStringLiteral("1 verbleiben, Fach 1"));
        QCOMPARE(kartei->pnlVokabel->text(), ersteKarte);
        Press(Qt::Key_N);

        QCOMPARE(kartei->pnlVokabel->text(), QString());
        QCOMPARE(kartei->pnlUebersetzung->text(), QStringLiteral("Das wars ..."));
        QCOMPARE(kartei->lblStatus->text(), QStringLiteral("0 verbleiben"));
        QVERIFY(!kartei->cmdNext->isEnabled() && !kartei->cmdNext2->isEnabled());
        QVERIFY(!kartei->mnuCmdNext->isEnabled() && !kartei->mnuCmdNext2->isEnabled());
        QVERIFY(kartei->mnuStatistik->isEnabled());
        QCOMPARE(QApplication::focusWidget(), kartei->cmdClose);
        QCOMPARE(kartei->pnlUebersetzung->accessibleName(), QStringLiteral("Training beendet: Das wars ..."));
        Press(Qt::Key_Escape);
        QVERIFY(!kartei->isVisible());
    }

    // every card was known at last: Fach 2, due again in three days
    uLernstand::Lernstand lernstand(datei_);
    QVERIFY(lernstand.Bewahrt());
    const qint64 heute = uKarteikasten::Heute();
    const uKarteikasten::Statistik zahlen = uLernstand::Zaehlen(lernstand, Richtung::Hin, DreiWoerter, heute);
    QCOMPARE(zahlen.karten, std::size_t(3));
    QCOMPARE(zahlen.neu, std::size_t(0));
    QCOMPARE(zahlen.FaelligHeute(), std::size_t(0));
    QCOMPARE(zahlen.proFach[1], std::size_t(3));
    QCOMPARE(zahlen.faelligAm[3], std::size_t(3));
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
    QCOMPARE(kartei->lblStatus->text(), QStringLiteral("2 verbleiben, Fach 1"));
    for (int i = 0; i < 2; ++i) {
        QVERIFY(kartei->pnlVokabel->text() != gewusst);
        Press(Qt::Key_N);
    }
    QCOMPARE(kartei->pnlUebersetzung->text(), QStringLiteral("Das wars ..."));
}

void tst_u_Train_a0_1_Kartei::nothingDue()
{
    ListedFiles files;
    files.Add("drei.lum", DreiWoerter);
    const qint64 heute = uKarteikasten::Heute();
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

void tst_u_Train_a0_1_Kartei::reversedIsKeptApart()
{
    ListedFiles files;
    files.Add("zwei.lum", {{"Haus", "house", "home"}, {"Heim", "home"}});
    {
        OpenKartei kartei(Richtung::Umgekehrt, datei_);
        QCOMPARE(kartei->lblStatus->text(), QStringLiteral("2 verbleiben, Fach 1"));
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
    const qint64 heute = uKarteikasten::Heute();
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
    OpenKartei kartei(Richtung::Hin, datei_);
    Press(Qt::Key_N);  // one card known: Fach 2, due in three days
    const uKarteikasten::Statistik zahlen = kartei->Auswerten();
    QCOMPARE(zahlen.karten, std::size_t(3));
    QCOMPARE(zahlen.neu, std::size_t(2));

    QString worte;
    QList<qreal> faecher, faellig;
    QString titel;
    WhenModal([&](QWidget* modal) {
        auto* statistik = qobject_cast<TfrmStatistik*>(modal);
        QVERIFY(statistik);
        titel = statistik->windowTitle();
        worte = statistik->lblZahlen->text();
        faecher = Balken(statistik->chtFaecher);
        faellig = Balken(statistik->chtFaellig);
        QVERIFY(!statistik->chtFaecher->accessibleName().isEmpty());
        QCOMPARE(statistik->chtFaecher->accessibleDescription(), worte);
        QVERIFY(platform::TextFits(statistik->lblZahlen));
        Press(Qt::Key_Escape);
    });
    kartei->mnuStatistik->trigger();
    QCOMPARE(titel, QStringLiteral("Statistik"));
    QCOMPARE(faecher, (QList<qreal>{2, 0, 1, 0, 0, 0}));  // neu, Fach 1 to 5
    QList<qreal> erwartet(uKarteikasten::Statistik::kTage, 0);
    erwartet[0] = 2;
    erwartet[3] = 1;
    QCOMPARE(faellig, erwartet);
    QCOMPARE(worte, QString::fromUtf8("3 Karten insgesamt, davon 2 neu. Fach 1: 0 Karten, Fach 2: 1 Karte, "
                                      "Fach 3: 0 Karten, Fach 4: 0 Karten, Fach 5: 0 Karten. "
                                      "Heute fällig: 2 Karten. Danach fällig: in 3 Tagen 1 Karte."));
    // the sitting goes on where it was
    QCOMPARE(kartei->lblStatus->text(), QStringLiteral("2 verbleiben, Fach 1"));
}

QTEST_MAIN(tst_u_Train_a0_1_Kartei)
#include "tst_u_Train_a0_1_Kartei.moc"
