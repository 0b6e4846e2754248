/*
 * Keeps the settings as keys of one INI file, each function opening its own QSettings on the path
 * from Datei and touching only its own keys. Reading replaces a bad value with its default, while
 * writing clamps numbers into range. Without a path, readers return defaults, writers return false
 * and Geraet returns 0.
 */
#include "training/uEinstellungen.h"

#include "training/progress/uJournal.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <iterator>

namespace uEinstellungen {

namespace {

const QString kNeuProTag = QStringLiteral("Karteikasten/NeueKartenProTag");
const QString kRetention = QStringLiteral("Karteikasten/ZielRetentionProzent");
const QString kAbfrage = QStringLiteral("Karteikasten/Abfrage");
const QString kSchrift = QStringLiteral("Trainer/SchriftgroessePixel");
const QString kAbgleichsordner = QStringLiteral("Karteikasten/Abgleichsordner");
const QString kGeraet = QStringLiteral("Abgleich/Installation");

// A value out of its range is taken for a slip as much as one that is no
// number: the default, not the nearest end of the range. Read as 64 bits, so
// that a number past int (2147483648) is not cut down to another one.
int zahl(const QSettings& settings, const QString& schluessel, int standard, int min, int max)
{
    // A missing key gives an invalid QVariant, which leaves ok false just as text that is no
    // number does. With the retention's range of 80 to 97, a stored 98 therefore reads as 90.
    bool ok = false;
    const qlonglong wert = settings.value(schluessel).toLongLong(&ok);
    return ok && wert >= min && wert <= max ? int(wert) : standard;
}

// The way of asking is kept by its name, so that the file reads plainly.
const char* const kAbfrageSchluessel[] = {"Aufdecken", "Schreiben", "Auswaehlen"};

}  // namespace

// The name for display, with its umlaut; the file holds the ASCII spelling from
// kAbfrageSchluessel, so the two must not be swapped. A value outside the enum comes out as
// "Aufdecken".
QString AbfrageName(uLernstand::Abfrage abfrage)
{
    switch (abfrage) {
    case uLernstand::Abfrage::Schreiben:
        return QStringLiteral("Schreiben");
    case uLernstand::Abfrage::Auswaehlen:
        return QString::fromUtf8("Auswählen");
    case uLernstand::Abfrage::Aufdecken:
        break;
    }
    return QStringLiteral("Aufdecken");
}

// pixels need not be a step itself: 17 goes up to 20 and down to 16. At the ends the size stays,
// 28 going up to 28. Any richtung that is not positive counts as down.
int SchriftStufe(int pixels, int richtung)
{
    if (richtung > 0) {
        for (const int stufe : kSchriftStufen)
            if (stufe > pixels)
                return stufe;
        return kSchriftMax;
    }
    // Searched from the largest step, so the first one below pixels is the nearest.
    for (auto stufe = std::rbegin(kSchriftStufen); stufe != std::rend(kSchriftStufen); ++stufe)
        if (*stufe < pixels)
            return *stufe;
    return kSchriftStandard;
}

QString Datei()
{
    const QString ordner = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return ordner.isEmpty() ? QString() : QDir(ordner).filePath(QStringLiteral("lumerix.conf"));
}

Karteikasten Lesen()
{
    Karteikasten einstellungen;
    const QString datei = Datei();
    if (datei.isEmpty())
        return einstellungen;
    const QSettings settings(datei, QSettings::IniFormat);
    einstellungen.neuProTag = zahl(settings, kNeuProTag, kNeuProTagStandard, 0, kNeuProTagMax);
    einstellungen.retentionProzent = zahl(settings, kRetention, kRetentionStandard, kRetentionMin, kRetentionMax);
    const QString abfrage = settings.value(kAbfrage).toString();
    // The index becomes the enum value, so the order of kAbfrageSchluessel must match that of
    // uLernstand::Abfrage. An unknown name matches nothing and leaves the default.
    for (std::size_t i = 0; i < std::size(kAbfrageSchluessel); ++i)
        if (abfrage == QLatin1String(kAbfrageSchluessel[i]))
            einstellungen.abfrage = uLernstand::Abfrage(i);
    einstellungen.abgleichsordner = settings.value(kAbgleichsordner).toString();
    return einstellungen;
}

bool Schreiben(const Karteikasten& einstellungen)
{
    const QString datei = Datei();
    if (datei.isEmpty())
        return false;
    QSettings settings(datei, QSettings::IniFormat);
    // Clamped to the limits Lesen checks, since a number outside them would come back as the
    // default: a retention of 120 is kept as 97, not read back as 90.
    settings.setValue(kNeuProTag, std::clamp(einstellungen.neuProTag, 0, kNeuProTagMax));
    settings.setValue(kRetention, std::clamp(einstellungen.retentionProzent, kRetentionMin, kRetentionMax));
    const auto abfrage = std::size_t(einstellungen.abfrage);
    settings.setValue(kAbfrage,
                      QLatin1String(kAbfrageSchluessel[abfrage < std::size(kAbfrageSchluessel) ? abfrage : 0]));
    // No folder is kept as no key, which Lesen reads back as an empty string.
    if (einstellungen.abgleichsordner.isEmpty())
        settings.remove(kAbgleichsordner);
    else
        settings.setValue(kAbgleichsordner, einstellungen.abgleichsordner);
    // Writes the file now, so that the status below covers the write itself.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

std::uint64_t Geraet()
{
    const QString datei = Datei();
    if (datei.isEmpty())
        return 0;
    QSettings settings(datei, QSettings::IniFormat);
    // A stored id of 0 counts as none, because 0 is what callers take for failure.
    if (const std::optional<std::uint64_t> geraet = uJournal::KennungAus(settings.value(kGeraet).toString().toLatin1());
        geraet && *geraet != 0)
        return *geraet;
    const std::uint64_t neu = uJournal::NeueKennung();
    // A new id is handed out only once it is stored; otherwise each call would name a different
    // one.
    return GeraetSchreiben(neu) ? neu : 0;
}

bool GeraetSchreiben(std::uint64_t geraet)
{
    const QString datei = Datei();
    if (datei.isEmpty())
        return false;
    QSettings settings(datei, QSettings::IniFormat);
    settings.setValue(kGeraet, QString::fromLatin1(uJournal::KennungText(geraet)));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

int Schriftgroesse()
{
    const QString datei = Datei();
    if (datei.isEmpty())
        return kSchriftStandard;
    const QSettings settings(datei, QSettings::IniFormat);
    // The default is also the lower limit, so a stored 10 or 29 both read as 11.
    return zahl(settings, kSchrift, kSchriftStandard, kSchriftStandard, kSchriftMax);
}

bool SchriftgroesseSchreiben(int pixels)
{
    const QString datei = Datei();
    if (datei.isEmpty())
        return false;
    QSettings settings(datei, QSettings::IniFormat);
    // Clamped but not rounded to a step: 17 stays 17, and SchriftStufe copes with it.
    settings.setValue(kSchrift, std::clamp(pixels, kSchriftStandard, kSchriftMax));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace uEinstellungen
