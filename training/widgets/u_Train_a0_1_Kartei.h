#pragma once
// The flash-card trainer "Karteikasten": learning over days. It shows a
// sitting (uSitzung) in the trainer's window with the trainer's keys: S
// reveals the answers, "&Nächste" means "gewusst" (the card comes again when
// the memory model, uKarteikasten::Fsrs, expects its recall to have fallen to
// the desired retention; once not known in the sitting, the next day),
// "&Behalten" means "nicht gewusst" (Fach 1, and again in this sitting until
// it is known); the
// window says so beneath the two buttons. Every answer is kept at once in the
// progress database. When nothing is due, the window says so and names the
// next day a card is due; the end of a sitting tells the cards answered, those
// known at once and the next day a card is due. "Statistik" in the menu shows
// the cards per Fach and the cards due on each of the next days.
// "Karteikasten-Einstellungen" sets the new cards per day, the desired
// retention and how the cards are asked (uEinstellungen), for the sittings
// that start afterwards.
//
// Asked by "Schreiben", a card shows its question and a line to type in:
// Enter judges the answer (uAntwortPruefung: right is Good, almost right
// Hard, wrong Again), the verdict shows beside the card and is announced,
// and Enter again goes on; "&Doch gewusst" turns a wrong or almost right
// answer into a right one before the next card. Asked by "Auswählen", a card
// shows four answers, keys 1 to 4: right is Good, wrong Again. Every answer
// is kept as it is given; "Rückgängig" (Ctrl+Z) takes the last one back in
// every way of asking, and its card is asked again.

#include "training/scheduler/uKarteikasten.h"
#include "training/progress/uLernstand.h"
#include "training/uSitzung.h"
#include "training/widgets/uTrainerFenster.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmTrain_a0_1_Kartei : public TTrainerFenster {
    Q_OBJECT
public:
    // richtung: Hin asks from word to translation, Umgekehrt the set turned
    // around. The progress is kept in datei (the user's database by default).
    explicit TfrmTrain_a0_1_Kartei(uLernstand::Richtung richtung, QWidget* parent = nullptr,
                                   const QString& datei = uLernstand::StandardDatei());
    ~TfrmTrain_a0_1_Kartei() override;

    QAction* mnuStatistik;
    QAction* mnuKarten;  // the card list, "Karten"
    QAction* mnuEinstellungen;
    QAction* mnuRueckgaengig;
    QLabel* lblGewusst;       // beneath "&Nächste"
    QLabel* lblNichtGewusst;  // beneath "&Behalten"
    QLineEdit* edtAntwort;    // Schreiben: the answer typed
    QPushButton* cmdAuswahl[4];  // Auswählen: the four answers
    QLabel* lblUrteil;           // the verdict on a written or chosen answer
    QPushButton* cmdDochGewusst;  // turns a verdict of wrong or almost into right

    void FormCreate();
    // Builds the cards and starts the sitting.
    void FormShow() override;
    // "gewusst"
    void cmdNextClick();
    // "nicht gewusst"
    void cmdNext2Click();
    void mnuStatistikClick();
    void mnuEinstellungenClick();
    void mnuRueckgaengigClick();
    void mnuKartenClick();
    // Schreiben: judges the answer typed.
    void edtAntwortReturn();
    // Auswählen: the answer of button nummer (0 to 3) is chosen.
    void cmdAuswahlClick(int nummer);
    void cmdDochGewusstClick();

    // How the sitting asks its cards.
    uLernstand::Abfrage Abfrage() const { return abfrage_; }

    // The figures of the listed files' cards as they stand now (for the
    // statistics window); all zero before the sitting started.
    uKarteikasten::Statistik Auswerten() const;
    // The sitting, while there is one.
    const uSitzung::Sitzung* Sitzung() const { return sitzung_.get(); }
    // The progress store of the sitting, while there is one.
    const uLernstand::Lernstand* Lernstand() const;

    // The trainer and its direction, as the window's title and the
    // statistics window name them.
    static QString Titel(uLernstand::Richtung richtung);
    // The text that tells that nothing is due today and when the next card is
    // (none: there are no cards at all, or with karten only new ones, and
    // no new cards a day).
    static QString NichtsFaellig(std::optional<qint64> naechsterTag, bool karten = false);
    // The text at the end of a sitting: the cards answered, those known at
    // once, the answers written or chosen right, almost right and wrong, and
    // the day the next card is due, today being heute.
    static QString Ende(const uSitzung::Bilanz& bilanz, qint64 heute);
    // The status line: of the cards left the reviews and the new ones, and
    // the Fach of the card on show, e.g. "3 Wdh. + 20 neu, Fach 1"; then how
    // the cards are asked, unless they are revealed.
    static QString StatusText(std::size_t verbleibend, std::size_t neu, int fach,
                              uLernstand::Abfrage abfrage = uLernstand::Abfrage::Aufdecken);

protected:
    std::string& Verdeckt() override;

private:
    void Antworten(bool gewusst);
    // Keeps an answer of grade note in the sitting (the store told of a failure).
    void Geben(uFSRS::Note note);
    void ShowCurrentCard();
    // The controls of the way of asking: shown, hidden and placed; at the
    // end (ende) the translations' panel in place of the line or the answers.
    void AbfrageZeigen(bool ende = false);
    // Shows the verdict: text plain (as announced) and rich (as shown).
    void UrteilZeigen(const QString& gesprochen, const QString& gezeigt, bool dochGewusst);
    // After a verdict: the next card, or the end.
    void Weiter();
    void EndeZeigen();

    uLernstand::Richtung richtung_;
    QString datei_;
    std::unique_ptr<uKarteikasten::Fsrs> planer_;  // the sitting's, at the retention set when it started
    std::unique_ptr<uSitzung::Sitzung> sitzung_;
    std::string verdeckt_;
    uLernstand::Abfrage abfrage_ = uLernstand::Abfrage::Aufdecken;
    bool urteil_ = false;  // a verdict is on show; the next key goes on
    uSitzung::Sitzung::Angebot angebot_;
};

extern TfrmTrain_a0_1_Kartei* frmTrain_a0_1_Kartei;
