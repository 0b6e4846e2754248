// The card list window, driven through its widgets and keys on real files on
// a real list, with its progress in a database of the test's own: every card
// of both directions, the search in several scripts with its count, sorting
// by a heading, the actions kept in the store (a sitting and the due count
// see them), a card's history, the editor opened at the card's entry, and
// the export of the rows shown.

#include "support/FixedClock.h"
#include "support/ListedFiles.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/StandText.h"
#include "support/WindowTesting.h"
#include "training/progress/uLernstand.h"
#include "training/uKartenliste.h"
#include "training/uSitzung.h"
#include "training/widgets/u_Karten.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

#include <memory>
#include <random>

using standtext::kHeute;
using uLernstand::Richtung;

namespace {

const TStrArray2D Woerter{{"Bär", "bear"}, {"Haus", "house", "home"}, {"Ёжик", "hedgehog"}, {"がっこう", "Schule"}};

// The card list shown, as the main window shows it, its cards read.
class OffeneKarten {
public:
    explicit OffeneKarten(const QString& datei) : window(new TfrmKarten(nullptr, datei))
    {
        frmKarten = window.get();
        window->show();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the card list did not become active");
        // the answer counts and the search index come in from their threads
        if (!QTest::qWaitFor([this] { return window->Vollstaendig(); }))
            qWarning("the card list did not complete");
    }
    TfrmKarten* operator->() const { return window.get(); }

    // The questions of the rows shown, in their order.
    QStringList Fragen() const
    {
        QStringList fragen;
        for (int zeile = 0; zeile < window->Liste()->rowCount(); ++zeile)
            fragen << QString::fromStdString(window->Liste()->Karte(zeile).frage);
        return fragen;
    }
    // Makes the row of the card of frage in the direction the current and only selected one.
    void Waehlen(const char* frage, Richtung richtung)
    {
        for (int zeile = 0; zeile < window->Liste()->rowCount(); ++zeile) {
            const uKartenliste::KarteDerZeile karte = window->Liste()->Karte(zeile);
            if (karte.frage == frage && karte.richtung == richtung) {
                window->grdKarten->setFocus();
                window->grdKarten->selectionModel()->setCurrentIndex(
                    window->Liste()->index(zeile, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                return;
            }
        }
        QFAIL(frage);
    }

    std::unique_ptr<TfrmKarten> window;
};

}  // namespace

class tst_u_Karten : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyCardBothWays();
    void searchInEveryScript_data();
    void searchInEveryScript();
    void sortByHeading();
    void actionsAreKeptAndSeen();
    void editorOpensTheCardsEntry();
    void exportWritesTheRowsShown();

private:
    QTemporaryDir daten_;
    QString datei_;
    int nummer_ = 0;
    std::unique_ptr<FixedClock> uhr_;
};

void tst_u_Karten::initTestCase()
{
    // nothing here may reach the user's own data folder
    QVERIFY(daten_.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(daten_.filePath(QStringLiteral("share"))));
    QStandardPaths::setTestModeEnabled(true);
}

void tst_u_Karten::init()
{
    datei_ = daten_.filePath(QStringLiteral("lernstand-%1.sqlite").arg(++nummer_));
    uhr_ = std::make_unique<FixedClock>(kHeute);
}

void tst_u_Karten::cleanup()
{
    uhr_.reset();
}

void tst_u_Karten::everyCardBothWays()
{
    ListedFiles files;
    files.Add("woerter.lum", Woerter);
    {
        // one card answered before: its Fach, due day and answers show
        uLernstand::Lernstand lernstand(datei_);
        uLernstand::Antwort antwort;
        antwort.zeit = uKarteikasten::Tagesbeginn(kHeute - 3) + 3600;
        antwort.note = uFSRS::Note::Good;
        antwort.nachher = 8;
        QVERIFY(lernstand.Speichern("Haus", standtext::bekannt(3, 5), antwort));
    }
    OffeneKarten karten(datei_);
    QCOMPARE(karten->windowTitle(), QStringLiteral("Karten"));
    QCOMPARE(karten.Fragen().size(), 9);  // four words, five translations
    QCOMPARE(karten->lblTreffer->text(), QStringLiteral("9 Karten"));
    karten.Waehlen("Haus", Richtung::Hin);
    const int zeile = karten->grdKarten->currentIndex().row();
    const auto zelle = [&](int spalte) { return karten->Liste()->index(zeile, spalte).data().toString(); };
    QCOMPARE(zelle(uKartenliste::SpalteAntworten), QStringLiteral("house, home"));
    QCOMPARE(zelle(uKartenliste::SpalteFach), QStringLiteral("3"));
    QCOMPARE(zelle(uKartenliste::SpalteFaellig),
             QDate::fromJulianDay(kHeute + 5).toString(QStringLiteral("dd.MM.yyyy")));
    QCOMPARE(zelle(uKartenliste::SpalteAntwortenGegeben), QStringLiteral("1"));
    // its history and its chance of recall today
    QCOMPARE(karten->lstVerlauf->topLevelItemCount(), 1);
    QCOMPARE(karten->lstVerlauf->topLevelItem(0)->text(2), QStringLiteral("gewusst"));
    QCOMPARE(karten->lstVerlauf->topLevelItem(0)->text(5), QString::fromUtf8("dieses Gerät"));  // answered here
    QVERIFY2(karten->lblAbruf->text().startsWith(QStringLiteral("Abrufwahrscheinlichkeit heute: ")),
             qPrintable(karten->lblAbruf->text()));
    // a new card has no history
    karten.Waehlen("Bär", Richtung::Hin);
    QCOMPARE(karten->lstVerlauf->topLevelItemCount(), 0);
    QCOMPARE(
        karten->Liste()->index(karten->grdKarten->currentIndex().row(), uKartenliste::SpalteFach).data().toString(),
        QStringLiteral("neu"));
}

void tst_u_Karten::searchInEveryScript_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("fragen");
    QTest::newRow("German, without the umlaut") << "bar" << QStringList{"Bär", "bear"};
    QTest::newRow("Russian, е for Ё, in capitals") << "ЕЖИК" << QStringList{"Ёжик", "hedgehog"};
    QTest::newRow("Japanese, without the sound mark") << "かっこう" << QStringList{"がっこう", "Schule"};
    QTest::newRow("an answer, not the question") << "home" << QStringList{"Haus", "home"};
    QTest::newRow("nothing") << "xyz" << QStringList{};
}

void tst_u_Karten::searchInEveryScript()
{
    QFETCH(QString, text);
    QFETCH(QStringList, fragen);
    ListedFiles files;
    files.Add("woerter.lum", Woerter);
    OffeneKarten karten(datei_);
    karten->edtSuche->setFocus();
    Tippen(karten->edtSuche, text);
    QStringList gefunden = karten.Fragen();
    gefunden.sort();
    fragen.sort();
    QCOMPARE(gefunden, fragen);
    QCOMPARE(karten->lblTreffer->text(), QStringLiteral("%1 von 9 Karten").arg(fragen.size()));
    // the filters narrow the search: every card here is new
    QTest::keyClick(karten.window.get(), Qt::Key_N, Qt::AltModifier);
    QTRY_VERIFY(karten->chkNeu->isChecked());  // a box's access key clicks it a moment later
    QCOMPARE(karten.Fragen().size(), fragen.size());
    QTest::keyClick(karten.window.get(), Qt::Key_G, Qt::AltModifier);  // set aside: none is
    QTRY_COMPARE(karten.Fragen().size(), 0);
}

void tst_u_Karten::sortByHeading()
{
    ListedFiles files;
    files.Add("woerter.lum", Woerter);
    OffeneKarten karten(datei_);
    QHeaderView* kopf = karten->grdKarten->horizontalHeader();
    const auto klick = [&] {
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {},
                          QPoint(kopf->sectionViewportPosition(uKartenliste::SpalteFrage) + 5, kopf->height() / 2));
    };
    klick();
    const QStringList aufsteigend = karten.Fragen();
    QCOMPARE(aufsteigend.front(), QStringLiteral("Bär"));  // by the folded text: "bar" before "bear"
    klick();                                               // the other way round
    QStringList absteigend = karten.Fragen();
    std::reverse(absteigend.begin(), absteigend.end());
    QCOMPARE(absteigend, aufsteigend);
    QVERIFY(karten->chkAbsteigend->isChecked());
}

void tst_u_Karten::actionsAreKeptAndSeen()
{
    ListedFiles files;
    files.Add("woerter.lum", Woerter);
    {
        uLernstand::Lernstand lernstand(datei_);
        QVERIFY(lernstand.Speichern(Richtung::Hin, "Haus", standtext::bekannt(3, 5)));
    }
    // what the store keeps of Haus, what the next sitting asks (no new
    // cards a day, so only due cards), and what --due counts today
    const auto haus = [&] {
        uLernstand::Lernstand lernstand(datei_, uLernstand::Modus::NurLesen);
        const TStrArray fragen{"Haus"};
        return lernstand.Laden(Richtung::Hin, uKartensatz::Kartensatz(fragen), kHeute).front();
    };
    const auto gefragt = [&] {
        std::mt19937 random(1);
        uSitzung::Sitzung sitzung(Woerter, Richtung::Hin, {}, datei_, random, uKarteikasten::StandardFsrs(), 0);
        return sitzung.Verbleibend();
    };
    const auto gezaehlt = [&] {
        uLernstand::Lernstand lernstand(datei_, uLernstand::Modus::NurLesen);
        return uLernstand::Zaehlen(lernstand, Richtung::Hin, Woerter, kHeute);
    };

    OffeneKarten karten(datei_);
    karten.Waehlen("Haus", Richtung::Hin);
    const int zeile = karten->grdKarten->currentIndex().row();
    QTest::keyClick(karten.window.get(), Qt::Key_T, Qt::AltModifier);  // Heute fällig
    QCOMPARE(haus().faellig, kHeute);
    QCOMPARE(gefragt(), std::size_t(1));
    QCOMPARE(gezaehlt().FaelligHeute(), std::size_t(1 + 3));  // and the three new ones

    QTest::keyClick(karten.window.get(), Qt::Key_Z, Qt::AltModifier);  // Zurückstellen
    QVERIFY(haus().zurueckgestellt);
    QVERIFY(karten->Liste()->StandVon(zeile).zurueckgestellt);
    QCOMPARE(karten->Liste()->index(zeile, uKartenliste::SpalteZurueckgestellt).data().toString(),
             QStringLiteral("ja"));
    QCOMPARE(gefragt(), std::size_t(0));
    QCOMPARE(gezaehlt().karten, std::size_t(3));
    QCOMPARE(gezaehlt().FaelligHeute(), std::size_t(3));

    QTest::keyClick(karten.window.get(), Qt::Key_H, Qt::AltModifier);  // Zurückholen
    QVERIFY(!haus().zurueckgestellt);
    QCOMPARE(haus().faellig, kHeute);
    QCOMPARE(gefragt(), std::size_t(1));
    QCOMPARE(gezaehlt().karten, std::size_t(4));

    QTest::keyClick(karten.window.get(), Qt::Key_L, Qt::AltModifier);  // Neu lernen
    QVERIFY(haus().neu);
    QVERIFY(karten->Liste()->StandVon(zeile).neu);
    QCOMPARE(gefragt(), std::size_t(0));  // a new card, and none a day
    // every action is in the card's history, in order
    QStringList arten;
    for (int i = 0; i < karten->lstVerlauf->topLevelItemCount(); ++i)
        arten << karten->lstVerlauf->topLevelItem(i)->text(1);
    QCOMPARE(arten, (QStringList{QString::fromUtf8("Heute fällig"), QString::fromUtf8("Zurückstellen"),
                                 QString::fromUtf8("Zurückholen"), QStringLiteral("Neu lernen")}));
}

void tst_u_Karten::editorOpensTheCardsEntry()
{
    ListedFiles files;
    files.Add("andere.lum", TStrArray2D{{"Katze", "cat"}});
    const std::string woerter = files.Add("woerter.lum", Woerter);
    std::string datei, wort, uebersetzung;
    TfrmKarten::SetEditorOeffnen([&](QWidget*, const std::string& d, std::string_view w, std::string_view u) {
        datei = d;
        wort = w;
        uebersetzung = u;
        return true;
    });
    const auto zurueck = qScopeGuard([] { TfrmKarten::SetEditorOeffnen({}); });
    OffeneKarten karten(datei_);
    karten.Waehlen("hedgehog", Richtung::Umgekehrt);
    QTest::keyClick(karten.window.get(), Qt::Key_E, Qt::AltModifier);
    QCOMPARE(datei, woerter);
    QCOMPARE(QString::fromStdString(wort), QString::fromUtf8("Ёжик"));
    QCOMPARE(uebersetzung, std::string("hedgehog"));
}

void tst_u_Karten::exportWritesTheRowsShown()
{
    ListedFiles files;
    files.Add("woerter.lum", Woerter);
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    const QString ziel = files.dir.filePath(QStringLiteral("karten"));
    dialogs.answers << QStringList{ziel};
    OffeneKarten karten(datei_);
    Tippen(karten->edtSuche, QStringLiteral("bar"));
    QTest::keyClick(karten.window.get(), Qt::Key_X, Qt::AltModifier);
    QFile datei(ziel + QStringLiteral(".csv"));
    QVERIFY(datei.open(QIODevice::ReadOnly));
    const QList<QByteArray> zeilen = datei.readAll().split('\n');
    QCOMPARE(zeilen.size(), 4);  // the headings, two cards, and the end of the last line
    QVERIFY(zeilen[0].startsWith("\xEF\xBB\xBF"
                                 "Frage;Antworten;Richtung;Fach;"));
    QVERIFY(zeilen[1].startsWith("B\xC3\xA4r;bear;") || zeilen[2].startsWith("B\xC3\xA4r;bear;"));
}

QTEST_MAIN(tst_u_Karten)
#include "tst_u_Karten.moc"
