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
// "Karteikasten-Einstellungen" sets the new cards per day and the desired
// retention (uEinstellungen), for the sittings that start afterwards.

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

class TfrmTrain_a0_1_Kartei : public TTrainerFenster {
    Q_OBJECT
public:
    // richtung: Hin asks from word to translation, Umgekehrt the set turned
    // around. The progress is kept in datei (the user's database by default).
    explicit TfrmTrain_a0_1_Kartei(uLernstand::Richtung richtung, QWidget* parent = nullptr,
                                   const QString& datei = uLernstand::StandardDatei());
    ~TfrmTrain_a0_1_Kartei() override;

    QAction* mnuStatistik;
    QAction* mnuEinstellungen;
    QLabel* lblGewusst;       // beneath "&Nächste"
    QLabel* lblNichtGewusst;  // beneath "&Behalten"

    void FormCreate();
    // Builds the cards and starts the sitting.
    void FormShow() override;
    // "gewusst"
    void cmdNextClick();
    // "nicht gewusst"
    void cmdNext2Click();
    void mnuStatistikClick();
    void mnuEinstellungenClick();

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
    // once and the day the next card is due, today being heute.
    static QString Ende(const uSitzung::Bilanz& bilanz, qint64 heute);
    // The status line: of the cards left the reviews and the new ones, and
    // the Fach of the card on show, e.g. "3 Wdh. + 20 neu, Fach 1".
    static QString StatusText(std::size_t verbleibend, std::size_t neu, int fach);

protected:
    std::string& Verdeckt() override;

private:
    void Antworten(bool gewusst);
    void ShowCurrentCard();

    uLernstand::Richtung richtung_;
    QString datei_;
    std::unique_ptr<uKarteikasten::Fsrs> planer_;  // the sitting's, at the retention set when it started
    std::unique_ptr<uSitzung::Sitzung> sitzung_;
    std::string verdeckt_;
};

extern TfrmTrain_a0_1_Kartei* frmTrain_a0_1_Kartei;
