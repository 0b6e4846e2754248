/*
 * Links a progress store to the folder from the settings, runs one pass, and puts the report the
 * store keeps into a yes-or-no answer and German sentences. Anschliessen does the work; Fehlt and
 * Hinweise only read that report, and without one they give false and an empty string.
 */
#include "training/uAbgleich.h"

#include "training/uEinstellungen.h"

#include <QStringList>

#include <memory>

namespace uAbgleich {

std::optional<uLernstand::Abgleichsbericht> Anschliessen(uLernstand::Lernstand& lernstand, qint64 heute)
{
    const uEinstellungen::Karteikasten einstellungen = uEinstellungen::Lesen();
    if (einstellungen.abgleichsordner.isEmpty())
        return std::nullopt;
    const std::uint64_t geraet = uEinstellungen::Geraet();
    if (geraet == 0)
        return std::nullopt;  // no id can be kept: a journal would change its name every run
    // Retention() turns per cent into a fraction, so 90 reaches the memory model as 0.9. The
    // folder and id are set before the pass that uses them.
    lernstand.AbgleichSetzen(uLernstand::Abgleich{einstellungen.abgleichsordner, geraet,
                                                  std::make_shared<uKarteikasten::Fsrs>(einstellungen.Retention())});
    uLernstand::Abgleichsbericht bericht = lernstand.Abgleichen(heute);
    // an id given up (it was another installation's too) is not taken again
    if (lernstand.Geraet() != geraet && lernstand.Geraet() != 0)
        uEinstellungen::GeraetSchreiben(lernstand.Geraet());
    return bericht;
}

bool Fehlt(const uLernstand::Lernstand& lernstand)
{
    // The report is tested first because it may be absent; a store without one counts as not
    // missing its folder.
    return lernstand.Bericht() && (!lernstand.Bericht()->erreichbar || !lernstand.JournalErreichbar());
}

QString Hinweise(const uLernstand::Lernstand& lernstand)
{
    const std::optional<uLernstand::Abgleichsbericht>& bericht = lernstand.Bericht();
    if (!bericht)
        return QString();
    QStringList saetze;
    for (const QString& name : bericht->neuere)
        saetze << QString::fromUtf8("Das Journal %1 stammt von einer neueren Version von Lumerix und bleibt "
                                    "ungelesen.")
                      .arg(name);
    for (const auto& [name, zeile] : bericht->beschaedigt)
        saetze << QString::fromUtf8("Im Journal %1 ist Zeile %2 beschädigt; sie wird übergangen.").arg(name).arg(zeile);
    if (bericht->neueKennung)
        saetze << QString::fromUtf8("Eine andere Installation trug dieselbe Kennung (ein kopierter Benutzerordner); "
                                    "diese hat eine neue erhalten.");
    // The line break stands only between sentences, so no notices give an empty string.
    return saetze.join(QLatin1Char('\n'));
}

}  // namespace uAbgleich
