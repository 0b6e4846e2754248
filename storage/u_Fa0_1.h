#pragma once
// Vocabulary files in the checksummed INI format (".ini"): an [Info] section
// with signature, version tag, format id and checksum, and a [Data] section
// with the whole table packed into one value, the element list.
//
// Save2File and LoadFile show their own message boxes on failure and advance
// the progress display exactly three times per call, whatever happens.
//
// The file holds Windows-1252 bytes, the table UTF-8 text: LoadFile converts
// the element list to UTF-8 (every byte has a character, so every file reads),
// Save2File converts it back to the very bytes and refuses a table with a
// character that Windows-1252 cannot hold, writing nothing. The pure pieces
// below work on bytes and do not care which of the two they hold.

#include "storage/u_Include.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace u_Fa0_1 {

bool Save2File(const std::string& fileName, const TStrArray2D& table);
// The table is replaced only when the file passed every test and yielded at
// least one row; on any failure it is left exactly as it was.
bool LoadFile(const std::string& fileName, TStrArray2D& table);
bool LoadElementListFromFile(const std::string& fileName, std::string& elementList);
// Consumes the element list: afterwards it holds only the text that was left
// unread (usually nothing).
bool ElementListToArray(std::string& elementList, TStrArray2D& table);
std::string CalcSum(const std::string& text);

// The checksum of bytes given piece by piece: Value() is the number CalcSum
// gives for all the pieces joined (when they hold any byte).
class Checksum {
public:
    void Add(std::string_view bytes);
    std::int32_t Value() const { return static_cast<std::int32_t>(value_); }

private:
    std::uint32_t value_ = 0;
    std::uint32_t weight_ = 0;
};

// --- the pure pieces of reading and writing, without files or messages ------

// The five values of a file; a key that is missing reads as empty.
struct IniValues {
    std::string appName;     // [Info] AppName
    std::string appVersion;  // [Info] AppVersion
    std::string type;        // [Info] Type
    std::string sum;         // [Info] Sum
    std::string lum;         // [Data] Lum
};

// Looks the five values up in the content of a file. Section and key names
// match regardless of case (blanks around them do not count); the first
// occurrence of a key wins; a line ends at LF, with a CR before it dropped;
// a value is everything after the first "=" of its line, exactly as written.
// Lines without "=" and lines before the first section carry no meaning.
IniValues ParseIni(std::string_view content);

// The element list of a table: "word:translation#translation#;" per row.
// Rows with fewer than two cells are left out (they would not read back).
std::string BuildElementList(const TStrArray2D& table);

// The first row that a file written from table would not give back unchanged
// (a cell holding ":", "#", ";" or a line break, an empty last translation, a
// first word that begins with a blank, ...), or -1 when it gives back every
// row. Rows of fewer than two cells, which the writer leaves out, do not count.
int FirstRowNotReadBack(const TStrArray2D& table);

// The complete file for an element list: seven CR LF terminated lines.
std::string BuildFileContent(const std::string& elementList);

enum class ValueCheck {
    Ok,
    SumMissing,  // Sum is empty or "unknown": the user has to decide
    Damaged      // signature, version, format id, checksum or list is wrong
};

// The tests a file's values must pass. With acceptMissingSum (the user agreed
// to go on without a checksum) an empty or "unknown" Sum passes the checksum test.
ValueCheck CheckValues(const IniValues& values, bool acceptMissingSum);

}  // namespace u_Fa0_1
