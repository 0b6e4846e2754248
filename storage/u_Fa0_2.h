#pragma once
// Vocabulary files in the compressed format (".lum", ".lum.backup"): one line
// with the MD5 digest of the payload, then the payload, the compressed text
// form of the table.
//
// The text form of a table: for each row its word and CR LF, then for each
// translation one space, the translation and CR LF.
//
// Two versions, told apart by their first line:
// - Windows-1252: the digest line first; the text form in Windows-1252 bytes.
//   A table whose every character Windows-1252 holds is always written so,
//   byte for byte as it always was.
// - UTF-8: the line "Fa0.2-UTF-8" and CR LF, then digest line and payload as
//   above over the text form in UTF-8. Only a table with a character beyond
//   Windows-1252 is written so. A reader that knows only the first version
//   finds no digest on the first line and takes the file for damaged.
// The table holds UTF-8 either way; the reader converts the first version.

#include "storage/u_Include.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace u_Fa0_2 {

// Writes the table to fileName (the old file is replaced only once the new one
// is complete). Reports its own failures, except a failed write, which the
// caller reports. Advances the progress display exactly three times.
bool Save2File(const std::string& fileName, const TStrArray2D& table);

// Save2File for a caller that needs the table no more (a conversion): its
// rows are let go as soon as the file's text is built, so that the table is
// never held beside the compressed file. The table is empty afterwards,
// whether the file was written or not.
bool Save2FileReleasing(const std::string& fileName, TStrArray2D& table);

// Replaces table with the file's entries once the whole file has been read and
// found sound; on any failure the table stays as it was. Reports its own
// failures and advances the progress display exactly three times.
bool LoadFromFile(const std::string& fileName, TStrArray2D& table);

// The digest of all bytes of text as 32 lower-case hexadecimal digits.
std::string MD5Hex(std::string_view text);

// --- the file's bytes without any file: used by the two operations above, by
// tests, the fuzzer and the benchmark --------------------------------------

// What the reader finds in a file's content. Everything but Ok is a damaged
// file to the user.
enum class ContentResult {
    Ok,
    NoDigestLine,      // no CR LF anywhere in the content
    DigestMismatch,    // the first line is not the digest of what follows it
    Undecodable,       // the payload is not a compressed stream that decodes whole
    TranslationFirst,  // the text form begins with a translation line
    NotUtf8,           // the UTF-8 version's text form is not well-formed UTF-8
};

// The first line of a file of the UTF-8 version, ahead of the digest line.
inline constexpr char kUtf8VersionLine[] = "Fa0.2-UTF-8\r\n";

// The text form of table, in the text of its cells (UTF-8). Rows without any
// cell hold nothing and are left out.
std::string TextForm(const TStrArray2D& table);

// The first row that a file written from table would not give back unchanged
// (a word that begins with a space, a cell holding CR LF), or -1 when it gives
// back every row. Rows without any cell, which the writer leaves out, do not
// count.
int FirstRowNotReadBack(const TStrArray2D& table);

// The complete file for a payload: its digest line (digest, CR LF), then it.
std::string ContentOf(const std::string& payload);

// The complete file for a text form in UTF-8: ContentOf(Compress(...)) of its
// Windows-1252 bytes when Windows-1252 holds every character, otherwise
// kUtf8VersionLine and ContentOf(Compress(text)).
std::string ContentOfText(const std::string& text);

// The complete file for a table: ContentOfText(TextForm(table)).
std::string BuildContent(const TStrArray2D& table);

// Splits content at its first CR LF and checks the digest line against the
// rest. On Ok payload holds the rest; otherwise payload is left alone. This is
// the first version's test: content of the UTF-8 version fails it.
ContentResult SplitContent(const std::string& content, std::string& payload);

// Reads a text form into rows. On Ok table holds exactly the rows read; on
// failure it is left alone.
ContentResult ParseTextForm(const std::string& text, TStrArray2D& table);

// The first half of the reader's work: the version told by the first line,
// SplitContent, then decoding the payload into the text form, which the first
// version's reader converts to UTF-8 and the second's checks for well-formed
// UTF-8. Each stage's input is given back as soon as the next has its bytes.
// On Ok text holds the text form in UTF-8.
ContentResult DecodeContent(std::string content, std::string& text);

// The length of the text form that the first bytes of a file announce (the
// length field of the stream behind its version and digest lines), or -1 when
// they announce none. Nothing is checked: a damaged file may announce any
// length, though a stream never decodes to more than five bytes for each of
// its own.
std::int64_t AnnouncedTextLength(std::string_view head);

// The whole of the reader's work on a file's content: DecodeContent, then
// ParseTextForm. table changes only on Ok.
ContentResult ParseContent(std::string content, TStrArray2D& table);

}  // namespace u_Fa0_2
