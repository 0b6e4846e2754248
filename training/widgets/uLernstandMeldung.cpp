/*
 * Puts the outcome of opening the progress store into German words and shows them in a message
 * box. Text first judges how the store was opened. Only for an unusable store does it go on to ask
 * for the cause, so the two switches must stay in this order. Where answers will not be kept, the
 * text ends with the same closing sentence, preceded by the system's reason when there is one.
 * Melden shows this text, and AbgleichMelden shows the notices that uAbgleich supplies.
 */
#include "training/widgets/uLernstandMeldung.h"

#include "platform/FileIO.h"
#include "platform/MessageBoxes.h"
#include "training/uAbgleich.h"

#include <QFileInfo>

namespace uLernstandMeldung {

QString Text(const uLernstand::Lernstand& lernstand)
{
    // Built ahead of the switches because several branches append it. The reason is put in front,
    // so a message runs: what happened, "Grund: …", then what this means for the training.
    QString ohneBehalten = QString::fromUtf8("Das Training geht weiter, aber der Lernstand wird nicht gespeichert.");
    // the cause the system gave, in the words the command line uses for it
    if (const QString ursache = platform::SaveErrorCause(lernstand.Systemfehler()); !ursache.isEmpty())
        ohneBehalten = QString::fromUtf8("Grund: ") + ursache + QStringLiteral("\n\n") + ohneBehalten;
    const QString& datei = lernstand.Datei();
    switch (lernstand.Geoeffnet()) {
    case uLernstand::Zustand::Bereit:
    case uLernstand::Zustand::Neu:
        return {};
    case uLernstand::Zustand::NeuerVerlauf:
        return QString::fromUtf8("Im Lernstand fehlte der Verlauf der Antworten:\n%1\n\n"
                                 "Die Karten und ihre Fächer bleiben erhalten; ein neuer Verlauf wird begonnen.")
            .arg(datei);
    case uLernstand::Zustand::Beiseitegelegt:
        // Both paths go into one arg call, which fills the placeholders in a single pass. With two
        // chained calls, a "%2" inside the first path would be replaced as well.
        return QString::fromUtf8("Die Datei des Lernstands ist beschädigt oder nicht lesbar:\n%1\n\n"
                                 "Sie wird nicht gelöscht, sondern bleibt erhalten als:\n%2\n\n"
                                 "Ein neuer Lernstand wird angelegt.")
            .arg(datei, lernstand.Aufbewahrt());
    case uLernstand::Zustand::Neuer:
        return QString::fromUtf8("Der Lernstand stammt von einer neueren Version des Programms:\n%1\n\n"
                                 "Die Datei bleibt unverändert. ")
                   .arg(datei)
               + ohneBehalten;
    // The only state that leaves the switch: here the cause decides the wording.
    case uLernstand::Zustand::Unbrauchbar:
        break;
    }
    switch (lernstand.Grund()) {
    case uLernstand::Ursache::KeinDatenordner:
        return QString::fromUtf8("Für den Lernstand gibt es keinen Datenordner.\n\n") + ohneBehalten;
    // Names the folder instead of the file, since it is the folder that could not be created.
    case uLernstand::Ursache::OrdnerNichtAnlegbar:
        return QString::fromUtf8("Der Ordner für den Lernstand kann nicht angelegt werden:\n%1\n\n")
                   .arg(QFileInfo(datei).absolutePath())
               + ohneBehalten;
    case uLernstand::Ursache::Beschaedigt:
        return QString::fromUtf8("Die Datei des Lernstands ist beschädigt oder nicht lesbar und kann nicht "
                                 "beiseitegelegt werden:\n%1\n\n")
                   .arg(datei)
               + ohneBehalten;
    case uLernstand::Ursache::Fehlgeschlagen:
        return QString::fromUtf8("Der Lernstand kann nicht gelesen oder geschrieben werden:\n%1\n\n").arg(datei)
               + ohneBehalten;
    // These causes have no wording of their own and fall through to the general text below. They
    // are listed without a default so that a compiler can warn when a new cause is not handled.
    case uLernstand::Ursache::Keine:
    case uLernstand::Ursache::KeineDatei:
    case uLernstand::Ursache::Veraltet:
    case uLernstand::Ursache::NichtAnlegbar:
    case uLernstand::Ursache::Unterbrochen:
        break;
    }
    return QString::fromUtf8("Der Lernstand kann nicht angelegt oder beschrieben werden:\n%1\n\n").arg(datei)
           + ohneBehalten;
}

void Melden(const uLernstand::Lernstand& lernstand)
{
    if (const QString text = Text(lernstand); !text.isEmpty())
        platform::Tell(QStringLiteral("Lernstand"), text, platform::MsgIcon::Warning);
}

void AbgleichMelden(const uLernstand::Lernstand& lernstand)
{
    if (const QString text = uAbgleich::Hinweise(lernstand); !text.isEmpty())
        platform::Tell(QStringLiteral("Abgleich"), text, platform::MsgIcon::Information);
}

}  // namespace uLernstandMeldung
