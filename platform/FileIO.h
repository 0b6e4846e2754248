#pragma once
// Whole-file reading and writing for the vocabulary formats. Writing never
// loses the old file: the new content goes to a temporary file in the target's
// folder, is flushed to disk, and only then replaces the target. Reading is
// bounded by a maximum size and never leaves a file open.
//
// File names are the platform's paths as 8-bit strings (the local encoding).

#include <QString>
#include <QtGlobal>
#include <string>

namespace platform {

// Largest vocabulary file the readers take in (bigger ones are refused whole).
inline constexpr qint64 MaxVocabularyFileSize = qint64(512) * 1024 * 1024;

// True for an existing regular file (links followed). A folder, a named pipe or
// a device is no vocabulary file: the readers never open one.
bool FileExists(const std::string& fileName);

// Whether the permission bits let this user replace fileName: those of the file
// when it exists, and those of its folder. Decided from the bits alone, for
// every user root included, so a file the user made read-only is never
// replaced behind a rename.
bool PermissionsAllowReplacing(const std::string& fileName);

// The file name as text for messages.
QString DisplayName(const std::string& fileName);

enum class SaveResult {
    Ok,
    CannotReplace,  // the target exists and cannot be replaced, or is no regular file
                    // (a folder, a named pipe or a device, also behind a link)
    CannotCreate,   // no new file can be made in the target's folder
    WriteFailed     // writing or flushing failed; the target is untouched
};

// Writes bytes as the complete new content of fileName. On any failure the
// old file is exactly as it was and no temporary file is left behind.
SaveResult SaveFileAtomically(const std::string& fileName, const std::string& bytes);

enum class ReadResult {
    Ok,
    Missing,     // no such file (a folder counts as no file)
    CannotOpen,  // exists but cannot be opened for reading, or is no regular file
    TooLarge,    // larger than the maximum given
    ShortRead    // fewer bytes came than the file's size promised
};

// Reads the whole file into bytes (only changed on Ok).
ReadResult ReadWholeFile(const std::string& fileName, std::string& bytes,
                         qint64 maxBytes = MaxVocabularyFileSize);

// Test seam: after this many bytes every later SaveFileAtomically fails as a
// full disk would (WriteFailed). A negative value switches the fault off.
void SetWriteFaultForTesting(qint64 failAfterBytes);

}  // namespace platform
