/*
 * Carries a sitting from the opened store to its closing figures. The constructor lets the store
 * pick today's cards and puts their Stand in the queue reihe_. The queue counts cards by their
 * place among those asked, and gefragt_ turns a place into a card number of karten_. Geben moves
 * the queue first and then the store, and gegeben_ remembers what is needed to undo both, so the
 * queue and gegeben_ must grow and shrink together.
 */
#include "training/uSitzung.h"

#include "platform/Clock.h"
#include "training/answers/uAuswahl.h"
#include "training/progress/uLernstand.h"
#include "training/uAbgleich.h"

#include <algorithm>

namespace uSitzung {

std::unique_ptr<uLernstand::Lernstand> LernstandOeffnen(const QString& datei, uLernstand::Richtung richtung)
{
    const qint64 heute = platform::Today();
    std::unique_ptr<uLernstand::Lernstand> lernstand = uLernstand::Lernstand::FuerSitzung(datei, richtung, heute);
    // the other installations' answers come in before the sitting reads what it asks
    uAbgleich::Anschliessen(*lernstand, heute);
    return lernstand;
}

Sitzung::Sitzung(TStrArray2D set, uLernstand::Richtung richtung, const uFormat::MergeOptions& optionen,
                 const QString& datei, std::mt19937& random, const uKarteikasten::Planer& planer, std::size_t neuProTag)
    : Sitzung(std::move(set), richtung, optionen, LernstandOeffnen(datei, richtung), random, planer, neuProTag)
{
}

// The index thread reads set_ through this while the later members are still being built; set_ is
// const, so no lock is needed. A future from std::async waits for its thread when destroyed, and
// auswahlBau_ goes before set_, so the text outlives the thread even if this constructor throws.
Sitzung::Sitzung(TStrArray2D set, uLernstand::Richtung richtung, const uFormat::MergeOptions& optionen,
                 std::unique_ptr<uLernstand::Lernstand> lernstand, std::mt19937& random,
                 const uKarteikasten::Planer& planer, std::size_t neuProTag, uLernstand::Abfrage abfrage)
    : set_(std::move(set)),
      auswahlBau_(abfrage == uLernstand::Abfrage::Auswaehlen
                      ? std::async(std::launch::async, [this] { return std::make_unique<uAuswahl::Auswahl>(set_, 1); })
                      : std::future<std::unique_ptr<uAuswahl::Auswahl>>()),
      richtung_(richtung), optionen_(optionen), karten_(set_), lernstand_(std::move(lernstand)), neuProTag_(neuProTag),
      random_(random)
{
    const qint64 heute = platform::Today();
    const std::size_t neuHeute = NeueAb(heute).heute;
    // only the cards asked are read and queued, in the order of the cards: the
    // queue draws the same order from random as it would among all cards
    uLernstand::Gefragt gefragt = lernstand_->LadenGefragt(richtung_, karten_, heute, neuHeute);
    // The two vectors run in parallel: place i in karten and in staende is the same card.
    // Reordering one alone would credit answers to the wrong card.
    gefragt_ = std::move(gefragt.karten);
    reihe_ = std::make_unique<uKarteikasten::Reihe>(std::move(gefragt.staende), heute, random, planer);
}

const std::vector<uKarteikasten::Stand>& Sitzung::AlleStaende(qint64 heute) const
{
    // The store is read once, but the asked cards are laid over it at every call, because answers
    // and undos change them. With gefragt_ {2, 5}, the queue's place 1 overwrites entry 5. The
    // reference returned is to this cache, which the next call updates.
    if (!alle_)
        alle_ = lernstand_->Laden(richtung_, karten_, heute);
    for (std::size_t i = 0; i < gefragt_.size(); ++i)
        (*alle_)[gefragt_[i]] = reihe_->StandVon(i);
    return *alle_;
}

uKarteikasten::NeueKarten Sitzung::NeueAb(qint64 heute) const
{
    return uLernstand::NeueKartenAb(*lernstand_, richtung_, heute, neuProTag_);
}

bool Sitzung::HeuteNichtGewusst(std::string_view frage, qint64 heute)
{
    // The set belongs to one day and is rebuilt when the day changes, as between answers at 23:50
    // and 00:10. Within the day the history is not read again unless an answer is taken back.
    if (nichtGewusstAm_ != heute) {
        nichtGewusstAm_ = heute;
        nichtGewusst_.clear();
        for (const uLernstand::Antwort& antwort : lernstand_->Verlauf(uKarteikasten::Tagesbeginn(heute)))
            if (antwort.richtung == richtung_ && !antwort.Gewusst())
                nichtGewusst_.insert(antwort.karte);
    }
    return nichtGewusst_.contains(uLernstand::KartenSchluessel(frage));
}

Sitzung::~Sitzung() = default;

TStrArray Sitzung::Eintrag() const
{
    // With gefragt_ {4, 9}, place 1 of the queue is card 9.
    return uKartensatz::Eintrag(set_, karten_, gefragt_[reihe_->Karte()], optionen_);
}

bool Sitzung::Antworten(uFSRS::Note note, uLernstand::Abfrage abfrage)
{
    return Geben(note, abfrage, std::nullopt);
}

bool Sitzung::Umwerten(uFSRS::Note note)
{
    if (gegeben_.empty())
        return false;
    // Taking the answer back puts its card on show again, so Geben answers the same card and hands
    // the old history row to the store for replacement. The result is true only when the new
    // answer was kept and the old one had a row.
    const Gegeben gegeben = Zurueck();
    return Geben(note, gegeben.abfrage, gegeben.nummer) && gegeben.nummer;
}

bool Sitzung::Geben(uFSRS::Note note, uLernstand::Abfrage abfrage, std::optional<qint64> statt)
{
    // The card number and its old Stand are taken before the queue is answered, since afterwards
    // the queue may show another card and holds the new Stand.
    const std::size_t karte = gefragt_[reihe_->Karte()];
    const uKarteikasten::Stand vorher = reihe_->StandVon(reihe_->Karte());
    // the clock is read once: the answer's day and its time in the history are of the same moment, also at midnight
    const QDateTime jetzt = platform::clock().Now();
    const qint64 heute = jetzt.date().toJulianDay();
    // known after a miss earlier today in a sitting closed since: the history keeps the miss
    const bool zuvorNichtGewusst =
        uKarteikasten::Gewusst(note) && !vorher.neu && HeuteNichtGewusst(karten_.Frage(karte), heute);
    const uKarteikasten::Stand stand = reihe_->Antworten(note, heute, zuvorNichtGewusst);
    // A new card has no earlier interval, so that field stays empty. The new interval is a
    // difference of day numbers: due on 2460003 and answered on 2460000 gives 3.
    const uLernstand::Antwort antwort{jetzt.toSecsSinceEpoch(),
                                      richtung_,
                                      note,
                                      vorher.neu ? std::nullopt
                                                 : std::optional<int>(uKarteikasten::IntervallVon(vorher)),
                                      int(stand.faellig - heute),
                                      0,
                                      abfrage};
    // kept, with its history row, before the caller can ask for the next card
    qint64 nummer = 0;
    const bool bewahrt = lernstand_->Speichern(karten_.Frage(karte), stand, antwort, &nummer, statt);
    // An answer the store did not keep is remembered too, without a row number, so that it can
    // still be taken back from the queue.
    gegeben_.push_back(Gegeben{karte, vorher, bewahrt ? std::optional<qint64>(nummer) : std::nullopt, note, abfrage});
    return bewahrt;
}

Sitzung::Gegeben Sitzung::Zurueck()
{
    // Needs at least one answer in gegeben_; both callers check this first.
    const Gegeben gegeben = gegeben_.back();
    gegeben_.pop_back();
    reihe_->Zuruecknehmen();
    // a miss taken back is no miss of today's any more
    nichtGewusstAm_.reset();
    return gegeben;
}

bool Sitzung::Zuruecknehmen()
{
    if (gegeben_.empty())
        return false;
    const Gegeben gegeben = Zurueck();
    // Without a row number the store has nothing to undo and is not called.
    return gegeben.nummer
           && lernstand_->Zuruecknehmen(richtung_, karten_.Frage(gegeben.karte), gegeben.vorher, *gegeben.nummer);
}

TStrArray Sitzung::Antworten() const
{
    TStrArray eintrag = Eintrag();
    eintrag.erase(eintrag.begin());
    return eintrag;
}

Sitzung::Angebot Sitzung::Anbieten()
{
    // A future can be emptied only once, so its result moves into auswahl_ for later cards; get
    // waits if the index is not finished. Without a future the index is built here, at the first
    // choice.
    if (!auswahl_)
        auswahl_ = auswahlBau_.valid() ? auswahlBau_.get() : std::make_unique<uAuswahl::Auswahl>(set_, 1);
    Angebot angebot;
    const TStrArray eigene = Antworten();
    const std::size_t karte = gefragt_[reihe_->Karte()];
    angebot.antworten = auswahl_->Waehlen(karten_.Zeilen(karte).front(), eigene, random_, 3);
    if (eigene.empty()) {
        angebot.richtig = angebot.antworten.size();  // a card without answers has none to choose
        return angebot;
    }
    // The upper bound is included: three other answers give the positions 0 to 3, where 3 appends
    // at the end.
    angebot.richtig = std::uniform_int_distribution<std::size_t>(0, angebot.antworten.size())(random_);
    angebot.antworten.insert(angebot.antworten.begin() + std::ptrdiff_t(angebot.richtig),
                             eigene[std::uniform_int_distribution<std::size_t>(0, eigene.size() - 1)(random_)]);
    return angebot;
}

Bilanz Sitzung::Ergebnis() const
{
    const qint64 heute = platform::Today();
    Bilanz bilanz{reihe_->Beantwortet(), reihe_->AufAnhieb(),
                  uKarteikasten::NaechsterTag(AlleStaende(heute), heute, NeueAb(heute))};
    // the answers written or chosen, as they stand (those taken back are gone)
    for (const Gegeben& gegeben : gegeben_) {
        if (gegeben.abfrage == uLernstand::Abfrage::Aufdecken)
            continue;
        // Counts answers, not cards: Again and later Good on one card add one to falsch and one to
        // richtig.
        ++(gegeben.note == uFSRS::Note::Again  ? bilanz.falsch
           : gegeben.note == uFSRS::Note::Hard ? bilanz.fast
                                               : bilanz.richtig);
    }
    return bilanz;
}

uLernstand::Rueckblick Sitzung::Rueckblick() const
{
    return uLernstand::Zurueckblicken(*lernstand_, richtung_, karten_, platform::Today());
}

void Sitzung::Abgleichen()
{
    // Dropping the cache makes the next figures read the store anew; with no cards taken in, the
    // old reading still holds.
    if (lernstand_->Bericht() && lernstand_->Abgleichen(platform::Today()).karten > 0)
        alle_.reset();
}

uKarteikasten::Statistik Sitzung::Auswerten() const
{
    const qint64 heute = platform::Today();
    return uKarteikasten::Auswerten(AlleStaende(heute), heute, NeueAb(heute));
}

}  // namespace uSitzung
