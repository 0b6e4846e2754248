// Fuzzes the judging of a typed answer on arbitrary bytes: the first line is
// the typed text, each further line one of the card's answers.
//
// Every verdict names an answer exactly when it is not Falsch, marks letters
// inside the compared texts only for Fast, and on short inputs equals the
// plain judging's (whose full edit tables grow too slowly for long ones).

#include "reference/uAntwortPruefung_Plain.h"
#include "training/answers/uAntwortPruefung.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string eingabe;
    TStrArray antworten;
    std::size_t von = 0;
    for (std::size_t zeile = 0; von <= bytes.size(); ++zeile) {
        std::size_t bis = bytes.find('\n', von);
        if (bis == std::string::npos)
            bis = bytes.size();
        if (zeile == 0)
            eingabe = bytes.substr(von, bis - von);
        else
            antworten.push_back(bytes.substr(von, bis - von));
        von = bis + 1;
    }

    const uAntwortPruefung::Ergebnis e = uAntwortPruefung::Pruefen(eingabe, antworten);
    check((e.urteil == uAntwortPruefung::Urteil::Falsch) == (e.antwort < 0));
    check(e.antwort < int(antworten.size()));
    check(e.urteil == uAntwortPruefung::Urteil::Fast || (e.eingabeStellen.empty() && e.loesungStellen.empty()));
    for (const uAntwortPruefung::Stelle& s : e.eingabeStellen)
        check(s.anfang >= 0 && s.laenge > 0 && s.anfang + s.laenge <= e.eingabe.size());
    for (const uAntwortPruefung::Stelle& s : e.loesungStellen)
        check(s.anfang >= 0 && s.laenge > 0 && s.anfang + s.laenge <= e.loesung.size());
    check(uAntwortPruefung::IstRichtig(eingabe, antworten) == (e.urteil == uAntwortPruefung::Urteil::Richtig));
    if (size <= 256) {
        const auto [urteil, antwort] = uAntwortPruefung::Plain::Pruefen(eingabe, antworten);
        check(urteil == e.urteil && antwort == e.antwort);
    }
    uAntwortPruefung::Falten(QString::fromStdString(bytes));
    return 0;
}
