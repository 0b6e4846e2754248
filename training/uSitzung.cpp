#include "training/uSitzung.h"

#include "training/uLernstand.h"

namespace uSitzung {

Sitzung::Sitzung(TStrArray2D set, uLernstand::Richtung richtung, const uFormat::MergeOptions& optionen,
                 const QString& datei, std::mt19937& random, const uKarteikasten::Planer& planer)
    : set_(std::move(set)), richtung_(richtung), optionen_(optionen), karten_(set_),
      lernstand_(std::make_unique<uLernstand::Lernstand>(datei))
{
    const qint64 heute = uKarteikasten::Heute();
    reihe_ =
        std::make_unique<uKarteikasten::Sitzung>(lernstand_->Laden(richtung_, karten_, heute), heute, random, planer);
}

Sitzung::~Sitzung() = default;

TStrArray Sitzung::Eintrag() const
{
    return uKarteikasten::Eintrag(set_, karten_, reihe_->Karte(), optionen_);
}

bool Sitzung::Antworten(bool gewusst)
{
    const std::size_t karte = reihe_->Karte();
    const uKarteikasten::Stand stand = reihe_->Antworten(gewusst, uKarteikasten::Heute());
    // kept before the caller can ask for the next card
    return lernstand_->Speichern(richtung_, karten_.Frage(karte), stand);
}

Bilanz Sitzung::Ergebnis() const
{
    return Bilanz{reihe_->Beantwortet(), reihe_->AufAnhieb(), reihe_->NaechsterTag(uKarteikasten::Heute())};
}

uKarteikasten::Statistik Sitzung::Auswerten() const
{
    return uKarteikasten::Auswerten(reihe_->Staende(), uKarteikasten::Heute());
}

}  // namespace uSitzung
