#include "training/progress/uNachspielen.h"

#include <tuple>

namespace uNachspielen {

bool Vor(const Schritt& a, const Schritt& b)
{
    return std::tuple(a.zeit, a.geraet, a.nummer) < std::tuple(b.zeit, b.geraet, b.nummer);
}

uKarteikasten::Stand Anwenden(const uKarteikasten::Stand& vorher, uLernstand::Eingriff eingriff, qint64 heute)
{
    uKarteikasten::Stand nachher = vorher;
    switch (eingriff) {
    case uLernstand::Eingriff::Zurueckstellen:
        nachher.zurueckgestellt = true;
        break;
    case uLernstand::Eingriff::Zurueckholen:
        nachher.zurueckgestellt = false;
        break;
    case uLernstand::Eingriff::NeuLernen:
        // a card new already stays as it is (its day as new stays too)
        if (!vorher.neu) {
            nachher = uKarteikasten::Neu(heute);
            nachher.zurueckgestellt = vorher.zurueckgestellt;
        }
        break;
    case uLernstand::Eingriff::HeuteFaellig:
        // a new card comes under the day's limit of new cards
        if (!vorher.neu)
            nachher.faellig = heute;
        break;
    }
    return nachher;
}

uKarteikasten::Stand Nachspielen(std::span<const Schritt> schritte, const uKarteikasten::Planer& planer, qint64 heute,
                                 std::vector<Intervalle>* intervalle)
{
    if (intervalle)
        intervalle->clear();
    uKarteikasten::Stand stand = uKarteikasten::Neu(schritte.empty() ? heute : schritte.front().tag);
    std::optional<qint64> nichtGewusstAm;  // the last day it was answered "nicht gewusst"
    for (const Schritt& schritt : schritte) {
        if (intervalle)
            intervalle->emplace_back();
        if (schritt.eingriff) {
            stand = Anwenden(stand, *schritt.eingriff, schritt.tag);
            // a card not kept reads as new on the day it is looked at
            if (stand.neu && !stand.zurueckgestellt)
                stand = uKarteikasten::Neu(schritt.tag);
            continue;
        }
        if (!schritt.note)
            continue;
        const bool nachFehler = !stand.neu && nichtGewusstAm == schritt.tag;
        const bool zurueckgestellt = stand.zurueckgestellt;
        const std::optional<int> vorher =
            stand.neu ? std::nullopt : std::optional<int>(uKarteikasten::IntervallVon(stand));
        stand = planer.Planen(stand, *schritt.note, schritt.tag, nachFehler);
        stand.zurueckgestellt = zurueckgestellt;
        if (intervalle)
            intervalle->back() = Intervalle{vorher, int(stand.faellig - schritt.tag)};
        if (!uKarteikasten::Gewusst(*schritt.note))
            nichtGewusstAm = schritt.tag;
    }
    return stand;
}

}  // namespace uNachspielen
