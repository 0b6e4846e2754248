#pragma once
// The journals through which two or more installations share their progress:
// each installation appends every answer and every action on a card to a file
// of its own in a folder the learner syncs (a cloud folder, a peer-to-peer
// sync, a stick carried between machines), and reads the others' files.
//
// A journal is text, one record a line, so that whatever a sync tool does
// to it can harm only what it touches:
//   Lumerix-Abgleich <version> <installation id, 16 hex digits>\n
//   <number>\t<kind>\t<time>\t<day>\t<direction>\t<w1>\t<w2>\t<w3>\t<w4>\t<question>\t<check>\n
// The number counts the installation's records from 1; the kind is A (an
// answer: w1 its grade, w2 how the card was asked, w3 the interval before,
// empty for a new card, w4 the interval after), E (an action on a card: w1
// the action) or W (an answer or action taken back: w1 the number of its
// record). The question is the card's UTF-8 text, with bytes below 0x20,
// 0x7F and '%' written as %XX. The check is the first 8 hex digits of the
// MD5 of the line before it (its tab included).
//
// A line cut off by a copy that stopped early has no newline yet and is not
// read (it will be whole in a later copy); a whole line whose check fails is
// damaged and skipped. Nothing here ever changes a line already written.
//
// This unit encodes and reads records and files and knows the journals'
// names; what the records do to the progress store is uLernstand's.

#include "training/progress/uLernstandVerlauf.h"
#include "training/scheduler/uRichtung.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace uJournal {

// The version of the journals this program writes; a journal of a higher
// one is left alone.
inline constexpr int kVersion = 1;

enum class Art : char { Antwort = 'A', Eingriff = 'E', Widerruf = 'W' };

struct Satz {
    qint64 nummer = 0;  // 1, 2, ... per installation
    Art art = Art::Antwort;
    qint64 zeit = 0;  // seconds since 1970 (UTC)
    qint64 tag = 0;   // the day the answer or action counted for (a Julian day)
    uLernstand::Richtung richtung = uLernstand::Richtung::Hin;
    int wert = 0;               // the grade (Antwort), the action (Eingriff), the number taken back (Widerruf)
    int abfrage = 0;            // Antwort: how the card was asked
    std::optional<int> vorher;  // Antwort: the interval before, none for a new card
    int nachher = 0;            // Antwort: the interval after
    std::string frage;          // the card's question

    bool operator==(const Satz&) const = default;
};

// The day of a moment zeit (seconds since 1970) on this machine's clock: the
// day an answer given then counts for.
qint64 TagVon(qint64 zeit);
// The records of an answer, an action (counted for day tag) and of taking
// back the record ziel.
Satz AusAntwort(qint64 nummer, std::string_view frage, const uLernstand::Antwort& antwort);
Satz AusEingriff(qint64 nummer, std::string_view frage, uLernstand::Richtung richtung, uLernstand::Eingriff eingriff,
                 qint64 zeit, qint64 tag);
Satz Zuruecknahme(qint64 nummer, qint64 ziel, uLernstand::Richtung richtung, std::string_view frage, qint64 zeit);

// The installation id as the journals write it: 16 lowercase hex digits.
QByteArray KennungText(std::uint64_t geraet);
// The id of text; nullopt when it is not 16 hex digits.
std::optional<std::uint64_t> KennungAus(QByteArrayView text);
// A new random installation id (never 0).
std::uint64_t NeueKennung();

// The first line of the journal of geraet.
QByteArray Kopf(std::uint64_t geraet);
// One record as a line, newline included.
QByteArray Zeile(const Satz& satz);
// The check of a line, as Zeile writes it.
QByteArray Pruefsumme(QByteArrayView zeileOhnePruefsumme);

// The record of one line (without its newline); nullopt when it is damaged.
std::optional<Satz> SatzAus(QByteArrayView zeile);

// What a reading of a journal found.
struct Gelesen {
    bool kopf = false;  // a header of a journal (else nothing below is read)
    int version = 0;
    std::uint64_t geraet = 0;
    std::vector<Satz> saetze;         // the whole, sound records after ab, in file order
    std::vector<qint64> beschaedigt;  // the line numbers (1: the header) of damaged records
    qint64 ende = 0;                  // the offset after the last whole line (where a later reading starts)
};

// Reads inhalt (a journal's bytes) from offset ab on (0 or a former ende; a
// value that is no start of a line after the header reads from the start).
// A journal of a newer version yields its header only.
Gelesen Lesen(QByteArrayView inhalt, qint64 ab = 0);

// The subfolder of the learner's folder the journals lie in.
QString Ordner(const QString& abgleichsordner);
// The file name of the journal of geraet.
QString Dateiname(std::uint64_t geraet);
// The files of ordner (Ordner()) to be read as journals: the journals and the
// copies sync tools make of them beside them ("<id> (Konfliktkopie ...).journal",
// "<id>.sync-conflict-....journal", "<id>.journal.conflict-..." and the like);
// hidden and temporary files of those tools are left out.
QStringList Dateien(const QString& ordner);

// Appends saetze to the journal of geraet at pfad (creating it, with its
// header, when it is missing; beginning a new line when the last one was cut
// off), written through to the kernel before it returns. False, with errno
// set, when the file cannot be written.
bool Anhaengen(const QString& pfad, std::uint64_t geraet, std::span<const Satz> saetze);

}  // namespace uJournal
