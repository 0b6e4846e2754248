// Delimited text with files and messages, and what the reader, the writer
// and the HTML cells share (uDelimitedReader.cpp, uDelimitedWriter.cpp,
// uDelimitedHtml.cpp).

#include "storage/uDelimited.h"

#include "platform/Ansi.h"
#include "platform/FileIO.h"
#include "platform/MessageBoxes.h"
#include "platform/Progress.h"
#include "storage/uDelimitedText.h"

#include <QStringList>

#include <algorithm>
#include <exception>
#include <new>

namespace uDelimited {

namespace detail {

// Cells are held as UTF-8, which is what toStdString gives; TextOfCell is the way back.
std::string CellBytesOf(const QString& text)
{
    return text.toStdString();
}

QString TextOfCell(std::string_view bytes)
{
    // The size is passed along because a string_view need not end in a zero byte and may hold one
    // inside. Bytes that are not valid UTF-8 become replacement characters, so such a cell does
    // not survive the way to QString and back.
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

bool StartsWith(std::string_view s, std::string_view prefix)
{
    // The length is tested first, so a prefix longer than s is simply no match; an empty prefix
    // matches everything.
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

bool IsAscii(std::string_view bytes)
{
    // All bytes are ORed together, and the top bit of the result is set as soon as one byte has
    // it: 0x41 | 0xC3 is 0xC3, which is not below 0x80. The cast keeps a signed char from being
    // widened as a negative number. Empty input counts as ASCII.
    unsigned char any = 0;
    for (const char c : bytes)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

char LowerAscii(char c)
{
    // Only A to Z change, whatever the locale. Bytes from 0x80 up stay as they are, so UTF-8
    // sequences remain whole and an "Ä" is not lowered.
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

std::string Lowered(std::string_view s)
{
    // The copy keeps the length of s, so a position found in it also holds in the original.
    std::string out(s);
    for (char& c : out)
        c = LowerAscii(c);
    return out;
}

}  // namespace detail

namespace {

// The captions are UTF-8 bytes and are turned into QString only when shown. SaveTable reports
// under the Save2File caption as well.
const char* const kSaveCaption = "Fehler (@uDelimited, Save2File) !";
const char* const kLoadCaption = "Fehler (@uDelimited, LoadFromFile) !";
const char* const kCountCaption = "Hinweis (@uDelimited, LoadFromFile)";

// Every call of Save2File and LoadFromFile moves the progress display by this many steps.
constexpr int kStepsPerFile = 3;

void showError(const char* caption, const QString& text)
{
    platform::Tell(QString::fromUtf8(caption), text, platform::MsgIcon::Error);
}

QString quoted(const std::string& fileName)
{
    return QString::fromUtf8("„") + platform::DisplayName(fileName) + QString::fromUtf8("“");
}

// Replaces the file with content once it is whole; a failure is told.
bool writeFile(const std::string& fileName, const std::string& content)
{
    const platform::SaveResult result = platform::SaveFileAtomically(fileName, content);
    // Every outcome but Ok shows its message here, so callers just pass the result on and must not
    // report the failure again.
    switch (result) {
    case platform::SaveResult::Ok:
        break;
    case platform::SaveResult::CannotReplace:
        showError(kSaveCaption, QString::fromUtf8("Die Zieldatei existiert bereits und kann NICHT gelöscht werden."));
        break;
    case platform::SaveResult::CannotCreate:
    case platform::SaveResult::WriteFailed:
        showError(kSaveCaption,
                  QString::fromUtf8("Die Datei %1 konnte nicht geschrieben werden.").arg(quoted(fileName)));
        break;
    }
    return result == platform::SaveResult::Ok;
}

// The sentence for a file that was refused, with the line where the fault was found. Fault::None
// gives an empty text, so this is meant to be asked only after the parser has failed.
QString faultText(const std::string& fileName, const ReadReport& r)
{
    const QString line = QString::number(r.faultLine);
    switch (r.fault) {
    case Fault::NotText:
        return QString::fromUtf8("Die Datei %1 ist keine Textdatei (Zeile %2). Sie wurde nicht eingelesen.")
            .arg(quoted(fileName), line);
    case Fault::UnclosedQuote:
        // The line comes before the file name in this sentence, so the arguments are given in the
        // other order than in the two other cases.
        return QString::fromUtf8("In Zeile %1 der Datei %2 beginnt eine Zelle mit einem Anführungszeichen, "
                                 "das nie geschlossen wird. Die Datei wurde nicht eingelesen.")
            .arg(line, quoted(fileName));
    case Fault::Incomplete:
        return QString::fromUtf8("Die Datei %1 ist unvollständig: Sie endet in Zeile %2 mitten in einem Zeichen. Sie "
                                 "wurde nicht eingelesen.")
            .arg(quoted(fileName), line);
    case Fault::None:
        break;
    }
    return {};
}

// One count of the notice: the singular text for one, the plural with the number otherwise.
void addCount(QStringList& lines, int count, const char* one, const char* many)
{
    // A count of 0 adds no line, which is how noticeText can tell that there is nothing to report.
    if (count == 1)
        lines << QString::fromUtf8(one);
    else if (count > 1)
        lines << QString::fromUtf8(many).arg(count);
}

// What the user learns of a file that was read: how it was decoded when that
// is doubtful, the rows left out and the line breaks replaced; empty when
// there is nothing to tell.
QString noticeText(const std::string& fileName, const ReadReport& r)
{
    QStringList lines;
    if (r.notUtf8Line > 0)
        lines << QString::fromUtf8("Die Datei %1 enthält UTF-8-Text, doch Zeile %2 ist kein UTF-8. Die Datei wurde "
                                   "daher als Windows-1252 eingelesen; Umlaute und andere Sonderzeichen können "
                                   "falsch erscheinen.")
                     .arg(quoted(fileName))
                     .arg(r.notUtf8Line);
    // The counts are gathered apart from lines so that their heading appears only when at least
    // one of them has something to say. With three rows without translation and nothing else, the
    // notice is the heading and one line below it.
    QStringList counts;
    addCount(counts, r.rowsWithoutTranslation, "1 Zeile ohne Übersetzung wurde übergangen.",
             "%1 Zeilen ohne Übersetzung wurden übergangen.");
    addCount(counts, r.placeholderWords,
             "1 Zeile, deren Wort mit „1x“ oder „2x“ beginnt, wurde übergangen (solche Zeilen hält das Programm "
             "für Kommentar- und Leerzeilen des Editors).",
             "%1 Zeilen, deren Wort mit „1x“ oder „2x“ beginnt, wurden übergangen (solche Zeilen hält das Programm "
             "für Kommentar- und Leerzeilen des Editors).");
    addCount(counts, r.lineBreaksReplaced, "1 Zeilenumbruch in einer Zelle wurde durch ein Leerzeichen ersetzt.",
             "%1 Zeilenumbrüche in Zellen wurden durch Leerzeichen ersetzt.");
    if (!counts.isEmpty())
        lines << QString::fromUtf8("Beim Einlesen der Datei %1:").arg(quoted(fileName)) + QLatin1Char('\n')
                     + counts.join(QLatin1Char('\n'));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

// Reads the whole file, parses it and hands the rows over, telling the user about a failure
// itself. A true result can still come with a notice, since rows left out or a doubtful encoding
// do not make the load fail.
bool LoadFromFile(const std::string& fileName, TStrArray2D& table)
{
    platform::ProgressSteps steps(kStepsPerFile);
    try {
        std::string content;
        switch (platform::ReadWholeFile(fileName, content)) {
        case platform::ReadResult::Ok:
            break;
        case platform::ReadResult::Missing:
            showError(kLoadCaption,
                      QString::fromUtf8("Die zu ladende Datei %1 existiert nicht.").arg(quoted(fileName)));
            return false;
        case platform::ReadResult::TooLarge:
            showError(kLoadCaption,
                      QString::fromUtf8("Die Datei %1 ist zu groß, um eingelesen zu werden.").arg(quoted(fileName)));
            return false;
        case platform::ReadResult::CannotOpen:
        case platform::ReadResult::ShortRead:
            showError(kLoadCaption,
                      QString::fromUtf8("Die Datei %1 konnte nicht gelesen werden.").arg(quoted(fileName)));
            return false;
        }
        steps.Advance();

        // parsed into rows of its own: the caller's table changes only on success
        TStrArray2D rows;
        ReadReport report;
        // The content is given away here and must not be used afterwards. Rows parsed before a
        // fault are dropped together with the local table.
        const bool read = detail::ParseOwned(std::move(content), rows, report);
        steps.Advance();
        if (!read) {
            showError(kLoadCaption, faultText(fileName, report));
            return false;
        }
        // The swap hands the new rows over without copying them; the caller's old rows end up in
        // rows and are freed on return.
        table.swap(rows);
        const QString notice = noticeText(fileName, report);
        if (!notice.isEmpty())
            platform::Tell(QString::fromUtf8(kCountCaption), notice, platform::MsgIcon::Information);
        return true;
    } catch (const std::bad_alloc&) {  // the content cannot be held
        // Running out of memory gets the same message as a file that ReadWholeFile finds too
        // large. Other exceptions are not caught here and reach the caller.
        showError(kLoadCaption,
                  QString::fromUtf8("Die Datei %1 ist zu groß, um eingelesen zu werden.").arg(quoted(fileName)));
        return false;
    }
}

// Checks, formats and only then writes: writeFile is the last step, so a table that is refused
// leaves an existing file as it was.
bool Save2File(const std::string& fileName, const TStrArray2D& table, char separator)
{
    platform::ProgressSteps steps(kStepsPerFile);
    // A table made up only of empty rows counts as empty too, not just one without rows.
    if (std::none_of(table.begin(), table.end(), [](const TStrArray& row) { return !row.empty(); })) {
        showError(kSaveCaption, QString::fromUtf8("Das übergebene Array ist leer."));
        return false;
    }

    // Declared outside the try block because it is written after it; an exception from the writing
    // itself is therefore not turned into the general message below.
    std::string content;
    try {
        // a file that would read back as other entries is never written
        if (const int row = FirstRowNotReadBack(table, separator); row >= 0) {
            // Row 0 is a valid finding and -1 means that everything comes back, hence the test for
            // >= 0. The message names the entry by its first cell.
            showError(kSaveCaption,
                      QString::fromUtf8("Der Eintrag „%1“ käme aus einer Tabellendatei nicht unverändert zurück: "
                                        "Jedes Wort braucht eine Übersetzung, keine Zelle darf leer sein, nur aus "
                                        "Leerzeichen bestehen, einen Zeilenumbruch oder ein Nullzeichen enthalten, "
                                        "und kein Wort darf mit „1x“ oder „2x“ beginnen.")
                          .arg(detail::TextOfCell(table[std::size_t(row)][0])));
            return false;
        }
        steps.Advance();
        content = Format(table, separator);
        steps.Advance();
    } catch (const std::exception&) {
        showError(kSaveCaption, QString::fromUtf8("Das Speichern ist aus unbekanntem Grund fehlgeschlagen."));
        return false;
    }

    return writeFile(fileName, content);
}

// Writes what FormatTable makes of the table. Unlike Save2File it neither refuses an empty table
// nor checks that the rows would read back unchanged, and it does not move the progress display,
// so a caller who needs those checks must use Save2File.
bool SaveTable(const std::string& fileName, const TStrArray2D& table, char separator)
{
    std::string content;
    try {
        content = FormatTable(table, separator);
    } catch (const std::exception&) {
        showError(kSaveCaption, QString::fromUtf8("Das Speichern ist aus unbekanntem Grund fehlgeschlagen."));
        return false;
    }
    return writeFile(fileName, content);
}

}  // namespace uDelimited
