// Fuzzes the reader of the journals in a synced folder on a file's bytes,
// which any other installation or sync tool may have written or cut off.
//
// Every record read must come back unchanged through the writer; a reading
// from the offset where the last one ended finds nothing more; the lines
// numbered damaged lie within the file.

#include "training/progress/uJournal.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const uJournal::Gelesen gelesen = uJournal::Lesen(bytes);
    check(gelesen.ende >= 0 && gelesen.ende <= bytes.size());
    if (!gelesen.kopf) {
        check(gelesen.saetze.empty() && gelesen.beschaedigt.empty());
        return 0;
    }
    const qint64 zeilen = std::count(bytes.begin(), bytes.end(), '\n');
    for (const qint64 zeile : gelesen.beschaedigt)
        check(zeile >= 2 && zeile <= zeilen);
    QByteArray wieder = uJournal::Kopf(gelesen.geraet);
    for (const uJournal::Satz& satz : gelesen.saetze) {
        const QByteArray zeile = uJournal::Zeile(satz);
        check(uJournal::SatzAus(QByteArrayView(zeile).chopped(1)) == satz);
        wieder += zeile;
    }
    if (gelesen.version <= uJournal::kVersion) {
        // what the writer writes of the records reads back as them
        const uJournal::Gelesen nochmal = uJournal::Lesen(wieder);
        check(nochmal.saetze == gelesen.saetze && nochmal.beschaedigt.empty() && nochmal.ende == wieder.size());
        // a reading from where this one ended finds nothing it found
        check(uJournal::Lesen(bytes, gelesen.ende).saetze.empty());
    }
    return 0;
}
