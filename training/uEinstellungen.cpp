#include "training/uEinstellungen.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace uEinstellungen {

namespace {

const QString kNeuProTag = QStringLiteral("Karteikasten/NeueKartenProTag");
const QString kRetention = QStringLiteral("Karteikasten/ZielRetentionProzent");

int zahl(const QSettings& settings, const QString& schluessel, int standard, int min, int max)
{
    bool ok = false;
    const int wert = settings.value(schluessel).toInt(&ok);
    return ok ? std::clamp(wert, min, max) : standard;
}

}  // namespace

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
    return einstellungen;
}

bool Schreiben(const Karteikasten& einstellungen)
{
    const QString datei = Datei();
    if (datei.isEmpty())
        return false;
    QSettings settings(datei, QSettings::IniFormat);
    settings.setValue(kNeuProTag, std::clamp(einstellungen.neuProTag, 0, kNeuProTagMax));
    settings.setValue(kRetention, std::clamp(einstellungen.retentionProzent, kRetentionMin, kRetentionMax));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace uEinstellungen
