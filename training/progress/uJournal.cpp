/*
 * Turns progress records into checked text lines and back, and appends them to a journal on disk.
 * On the way out, Anhaengen puts Kopf at the start of an empty file and a Zeile per record behind
 * it, and each line ends in a Pruefsumme of its own text. On the way in, Lesen checks the header
 * and hands each whole line to SatzAus, which tests the check before it parses a field. Writer and
 * reader share the escaping rule, the field order and the header prefix, so a change to one side
 * needs the same change on the other. Apart from a per-thread cache of days, no state is kept
 * between calls.
 */
#include "training/progress/uJournal.h"

#include "storage/MD5.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <unordered_map>

namespace uJournal {

namespace {

// The trailing space belongs to the prefix: Lesen cuts off exactly this many bytes and expects the
// version to follow at once.
const QByteArray kKopfAnfang = QByteArrayLiteral("Lumerix-Abgleich ");
constexpr int kFelder = 11;  // the fields of a record line, its check included

// Only the low four bits count, so callers may pass a whole byte for its second digit: hex(0x2f)
// gives 'f'.
char hex(unsigned wert)
{
    return "0123456789abcdef"[wert & 0xf];
}

// Capitals are read too, though hex writes lowercase only; -1 marks anything that is no digit.
int hexWert(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Tab and newline fall below 0x20, so an escaped question can split neither a field nor a line.
// '%' is included because it introduces an escape and could not be told apart otherwise.
bool escaped(unsigned char c)
{
    return c < 0x20 || c == 0x7f || c == '%';
}

// Appends to zeile: "50%" followed by a tab becomes "50%25%09", while UTF-8 bytes from 0x80 up go
// through unchanged.
void frageSchreiben(QByteArray& zeile, const std::string& frage)
{
    for (const char zeichen : frage) {
        // Where char is signed, a byte from 0x80 up would be negative and pass for a control
        // character without this cast.
        const auto c = static_cast<unsigned char>(zeichen);
        if (escaped(c)) {
            zeile += '%';
            zeile += hex(c >> 4);
            zeile += hex(c);
        } else {
            zeile += zeichen;
        }
    }
}

std::optional<std::string> frageLesen(QByteArrayView feld)
{
    std::string frage;
    frage.reserve(std::size_t(feld.size()));
    for (qsizetype i = 0; i < feld.size(); ++i) {
        const auto c = static_cast<unsigned char>(feld[i]);
        if (c != '%') {
            // '%' is dealt with below, so this refuses raw control bytes, which frageSchreiben
            // does not produce.
            if (escaped(c))
                return std::nullopt;
            frage += char(c);
            continue;
        }
        // Both digits must lie inside the field: in "a%4" the '%' is at 1 and 1 + 2 reaches the
        // size 3, so it is refused.
        if (i + 2 >= feld.size())
            return std::nullopt;
        const int hoch = hexWert(feld[i + 1]);
        const int tief = hexWert(feld[i + 2]);
        if (hoch < 0 || tief < 0)
            return std::nullopt;
        frage += char(hoch * 16 + tief);
        // Skips the two digits; the loop itself steps over the '%'.
        i += 2;
    }
    return frage;
}

// Strict reading: from_chars takes no leading blank or plus sign and reports overflow, and p must
// reach the end, so "12x" gives nullopt rather than 12.
template <typename Zahl>
std::optional<Zahl> zahl(QByteArrayView feld)
{
    Zahl wert{};
    const char* anfang = feld.data();
    const char* ende = anfang + feld.size();
    const auto [p, fehler] = std::from_chars(anfang, ende, wert);
    if (feld.isEmpty() || fehler != std::errc() || p != ende)
        return std::nullopt;
    return wert;
}

}  // namespace

std::optional<Satz> SatzAus(QByteArrayView zeile)
{
    // the check first: it covers every field before it
    const qsizetype letzterTab = zeile.lastIndexOf('\t');
    if (letzterTab < 0 || zeile.size() - letzterTab - 1 != 8
        || Pruefsumme(zeile.first(letzterTab + 1)) != zeile.sliced(letzterTab + 1))
        return std::nullopt;
    QByteArrayView felder[kFelder];
    qsizetype anfang = 0;
    for (int f = 0; f < kFelder; ++f) {
        // The last field has no tab behind it and runs to the end of the line; a line with fewer
        // than ten tabs is refused.
        const qsizetype tab = f + 1 < kFelder ? zeile.indexOf('\t', anfang) : zeile.size();
        if (tab < 0)
            return std::nullopt;
        felder[f] = zeile.sliced(anfang, tab - anfang);
        anfang = tab + 1;
    }
    Satz satz;
    const auto nummer = zahl<qint64>(felder[0]);
    const auto zeit = zahl<qint64>(felder[2]);
    const auto tag = zahl<qint64>(felder[3]);
    const auto richtung = zahl<int>(felder[4]);
    const auto wert = zahl<int>(felder[5]);
    auto frage = frageLesen(felder[9]);
    // The kind must be exactly one byte, which also makes the access to felder[1][0] below valid.
    if (!nummer || *nummer < 1 || felder[1].size() != 1 || !zeit || !tag || !richtung
        || (*richtung != 0 && *richtung != 1) || !wert || !frage)
        return std::nullopt;
    satz.nummer = *nummer;
    satz.zeit = *zeit;
    satz.tag = *tag;
    satz.richtung = uLernstand::Richtung(*richtung);
    satz.wert = *wert;
    satz.frage = std::move(*frage);
    switch (felder[1][0]) {
    case 'A': {
        satz.art = Art::Antwort;
        const auto abfrage = zahl<int>(felder[6]);
        const auto nachher = zahl<int>(felder[8]);
        if (!abfrage || !nachher)
            return std::nullopt;
        satz.abfrage = *abfrage;
        satz.nachher = *nachher;
        // An empty field leaves vorher unset, the mark of a new card; a filled one that is no
        // number makes the line damaged.
        if (!felder[7].isEmpty()) {
            satz.vorher = zahl<int>(felder[7]);
            if (!satz.vorher)
                return std::nullopt;
        }
        break;
    }
    case 'E':
        satz.art = Art::Eingriff;
        break;
    case 'W':
        satz.art = Art::Widerruf;
        break;
    default:
        return std::nullopt;
    }
    // Zeile leaves these three fields empty for actions and withdrawals, so content here means a
    // line it did not write.
    if (satz.art != Art::Antwort && !(felder[6].isEmpty() && felder[7].isEmpty() && felder[8].isEmpty()))
        return std::nullopt;
    return satz;
}

qint64 TagVon(qint64 zeit)
{
    // the local time of each moment costs a look at the time zone; every offset
    // from UTC is a multiple of a quarter of an hour, so the day is the same
    // within each quarter, which is looked at once
    constexpr qint64 kViertel = 15 * 60;
    thread_local std::unordered_map<qint64, qint64> tage;
    // Rounds down before 1970 as well: -1 gives (-1 - 899) / 900 = -1, where plain division would
    // give 0 and mix it with the first quarter after 1970.
    const qint64 viertel = zeit >= 0 ? zeit / kViertel : (zeit - kViertel + 1) / kViertel;
    if (const auto gefunden = tage.find(viertel); gefunden != tage.end())
        return gefunden->second;
    // Bounds the memory of a long run; dropping the entries costs only looking them up again.
    if (tage.size() > 100000)
        tage.clear();
    const qint64 tag = QDateTime::fromSecsSinceEpoch(viertel * kViertel).date().toJulianDay();
    tage.emplace(viertel, tag);
    return tag;
}

Satz AusAntwort(qint64 nummer, std::string_view frage, const uLernstand::Antwort& antwort)
{
    // The values follow the order of Satz's members, so reordering those changes what is stored
    // here and in the two functions below.
    return Satz{nummer,           Art::Antwort,      antwort.zeit,         TagVon(antwort.zeit),
                antwort.richtung, int(antwort.note), int(antwort.abfrage), antwort.vorher,
                antwort.nachher,  std::string(frage)};
}

// The day comes from the caller instead of being derived from zeit, as the two may have been read
// at different moments.
Satz AusEingriff(qint64 nummer, std::string_view frage, uLernstand::Richtung richtung, uLernstand::Eingriff eingriff,
                 qint64 zeit, qint64 tag)
{
    return Satz{nummer, Art::Eingriff, zeit, tag, richtung, int(eingriff), 0, std::nullopt, 0, std::string(frage)};
}

Satz Zuruecknahme(qint64 nummer, qint64 ziel, uLernstand::Richtung richtung, std::string_view frage, qint64 zeit)
{
    return Satz{nummer, Art::Widerruf, zeit, TagVon(zeit), richtung, int(ziel), 0, std::nullopt, 0, std::string(frage)};
}

QByteArray KennungText(std::uint64_t geraet)
{
    QByteArray text(16, '0');
    // Filled from the right, the lowest four bits last in the text, so small ids keep their
    // leading zeros: 0x1a ends in "1a" after fourteen zeros.
    for (int i = 15; i >= 0; --i, geraet >>= 4)
        text[i] = hex(unsigned(geraet & 0xf));
    return text;
}

std::optional<std::uint64_t> KennungAus(QByteArrayView text)
{
    if (text.size() != 16)
        return std::nullopt;
    std::uint64_t wert = 0;
    for (const char c : text) {
        const int ziffer = hexWert(c);
        if (ziffer < 0)
            return std::nullopt;
        // Sixteen digits of four bits fill the 64 exactly, so the length check above keeps the
        // shift from losing any.
        wert = wert << 4 | unsigned(ziffer);
    }
    return wert;
}

std::uint64_t NeueKennung()
{
    std::uint64_t kennung = 0;
    while (kennung == 0)
        kennung = QRandomGenerator::system()->generate64();
    return kennung;
}

QByteArray Kopf(std::uint64_t geraet)
{
    return kKopfAnfang + QByteArray::number(kVersion) + ' ' + KennungText(geraet) + '\n';
}

QByteArray Pruefsumme(QByteArrayView zeileOhnePruefsumme)
{
    MD5_CTX kontext;
    MD5Init(kontext);
    MD5Update(kontext, reinterpret_cast<const unsigned char*>(zeileOhnePruefsumme.data()),
              std::uint32_t(zeileOhnePruefsumme.size()));
    unsigned char digest[16];
    MD5Final(digest, kontext);
    QByteArray text(8, '0');
    // Four bytes of the digest give the eight digits that SatzAus expects after the last tab.
    for (int i = 0; i < 4; ++i) {
        text[2 * i] = hex(digest[i] >> 4);
        text[2 * i + 1] = hex(digest[i]);
    }
    return text;
}

QByteArray Zeile(const Satz& satz)
{
    QByteArray zeile;
    zeile.reserve(64 + qsizetype(satz.frage.size()));
    const auto feld = [&zeile](qint64 wert) {
        zeile += QByteArray::number(wert);
        zeile += '\t';
    };
    feld(satz.nummer);
    zeile += char(satz.art);
    zeile += '\t';
    feld(satz.zeit);
    feld(satz.tag);
    feld(int(satz.richtung));
    feld(satz.wert);
    if (satz.art == Art::Antwort) {
        feld(satz.abfrage);
        // Without an interval only the tab is written, which keeps the later fields in their
        // places.
        if (satz.vorher)
            zeile += QByteArray::number(*satz.vorher);
        zeile += '\t';
        feld(satz.nachher);
    } else {
        zeile += "\t\t\t";
    }
    frageSchreiben(zeile, satz.frage);
    zeile += '\t';
    // The check is computed before it is appended, over the line up to and including the tab just
    // added.
    zeile += Pruefsumme(zeile);
    zeile += '\n';
    return zeile;
}

Gelesen Lesen(QByteArrayView inhalt, qint64 ab)
{
    Gelesen gelesen;
    const qsizetype kopfEnde = inhalt.indexOf('\n');
    if (kopfEnde < 0 || !inhalt.startsWith(QByteArrayView(kKopfAnfang)))
        return gelesen;
    const QByteArrayView kopf = inhalt.first(kopfEnde).sliced(kKopfAnfang.size());
    const qsizetype leer = kopf.indexOf(' ');
    const auto version = leer > 0 ? zahl<int>(kopf.first(leer)) : std::nullopt;
    const auto geraet = leer > 0 ? KennungAus(kopf.sliced(leer + 1)) : std::nullopt;
    if (!version || *version < 1 || !geraet)
        return gelesen;
    gelesen.kopf = true;
    gelesen.version = *version;
    gelesen.geraet = *geraet;
    gelesen.ende = kopfEnde + 1;
    // The header is reported and ende lies just behind it, but no record of a newer format is
    // interpreted.
    if (*version > kVersion)
        return gelesen;

    qsizetype pos = kopfEnde + 1;
    // An offset counts only if a newline stands right before it; otherwise, as when the file was
    // replaced by a shorter one, reading starts behind the header.
    if (ab > pos && ab <= inhalt.size() && inhalt[ab - 1] == '\n')
        pos = ab;
    // the line numbers of what is skipped, for the damaged records' names
    qint64 zeile = 1 + std::count(inhalt.begin() + kopfEnde + 1, inhalt.begin() + pos, '\n');
    while (pos < inhalt.size()) {
        const qsizetype ende = inhalt.indexOf('\n', pos);
        if (ende < 0)
            break;  // cut off: a later copy brings it whole
        // Counted before parsing, so the first line after the header is number 2. Empty lines
        // count as well but are not reported as damaged.
        ++zeile;
        if (std::optional<Satz> satz = SatzAus(inhalt.sliced(pos, ende - pos)))
            gelesen.saetze.push_back(std::move(*satz));
        else if (ende > pos)
            gelesen.beschaedigt.push_back(zeile);
        pos = ende + 1;
        // Moves past whole lines only, damaged ones included, so a cut-off last line is read again
        // from its start next time.
        gelesen.ende = pos;
    }
    return gelesen;
}

QString Ordner(const QString& abgleichsordner)
{
    return QDir(abgleichsordner).filePath(QStringLiteral("Lumerix-Abgleich"));
}

QString Dateiname(std::uint64_t geraet)
{
    return QString::fromLatin1(KennungText(geraet)) + QStringLiteral(".journal");
}

QStringList Dateien(const QString& ordner)
{
    QStringList dateien;
    const QFileInfoList eintraege =
        QDir(ordner).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);  // hidden ones are left out
    for (const QFileInfo& eintrag : eintraege) {
        const QString name = eintrag.fileName();
        // a journal's name begins with its id; its copies keep the beginning
        // and the ".journal" somewhere in their names
        if (name.size() < 16 + 8 || !KennungAus(name.left(16).toLatin1()) || !name.contains(QLatin1String(".journal"))
            || name.startsWith(QLatin1Char('~')) || name.endsWith(QLatin1String(".tmp")))
            continue;
        dateien << eintrag.absoluteFilePath();
    }
    return dateien;
}

bool Anhaengen(const QString& pfad, std::uint64_t geraet, std::span<const Satz> saetze)
{
    const QByteArray name = QFile::encodeName(pfad);
    // O_APPEND puts each write at the current end of the file; reading is needed too, for the look
    // at the last byte below.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    QByteArray daten;
    struct stat status { };
    if (::fstat(fd, &status) != 0) {
        const int fehler = errno;
        ::close(fd);
        // close may overwrite errno, which the caller is to find as the failed call left it.
        errno = fehler;
        return false;
    }
    // Holds for a file just created and for an empty one found; the header is written even when
    // saetze is empty.
    if (status.st_size == 0) {
        daten = Kopf(geraet);
    } else {
        // a line cut off by a process that died while writing it stays as
        // it is (a damaged record), and the new ones begin on a line of their own
        char letztes = '\n';
        if (::pread(fd, &letztes, 1, status.st_size - 1) == 1 && letztes != '\n')
            daten += '\n';
    }
    for (const Satz& satz : saetze)
        daten += Zeile(satz);
    const char* p = daten.constData();
    qsizetype rest = daten.size();
    // write may take only part of the data, so the loop goes on from where it stopped. After an
    // error the part already written stays, and the next call starts a new line if that part ended
    // inside one.
    while (rest > 0) {
        const ssize_t geschrieben = ::write(fd, p, std::size_t(rest));
        if (geschrieben < 0) {
            if (errno == EINTR)
                continue;
            const int fehler = errno;
            ::close(fd);
            errno = fehler;
            return false;
        }
        p += geschrieben;
        rest -= geschrieben;
    }
    // A write error may show only on closing, so this counts as a failure although the bytes were
    // handed over.
    if (::close(fd) != 0)
        return false;
    return true;
}

}  // namespace uJournal
