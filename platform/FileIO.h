#pragma once
// Whole-file reading and writing for the vocabulary formats. Writing never
// loses the old file: the new content goes to a temporary file in the target's
// folder, every write and the sync to disk are checked, and only then does it
// replace the target. Reading is bounded by a maximum size and never leaves a
// file open.
//
// File names are the platform's paths as 8-bit strings (the local encoding).

#include <QString>
#include <QtGlobal>

#include <sys/types.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// Largest vocabulary file the readers take in (bigger ones are refused whole).
inline constexpr qint64 MaxVocabularyFileSize = qint64(512) * 1024 * 1024;

// True for an existing regular file (links followed). A folder, a named pipe or
// a device is no vocabulary file: the readers never open one.
bool FileExists(const std::string& fileName);

// Why this user may not replace fileName, as one German sentence for the save
// dialogs; empty when he may. Refused are a file or folder whose permission
// bits do not let him write (decided from the bits alone, for every user root
// included, so a file the user made read-only is never replaced behind a
// rename), and a link that the save would not follow (see SaveFileAtomically).
QString ReplacingRefusal(const std::string& fileName);

// Whether ReplacingRefusal has nothing against fileName.
bool PermissionsAllowReplacing(const std::string& fileName);

// The file name as text for messages.
QString DisplayName(const std::string& fileName);

// Whether a path picked in a file dialog names the file the dialog showed. A
// name whose bytes are no text in the system's encoding reaches the program
// with stand-in characters, and written back it names another file (or none):
// false when a part of the path stands for such a name. A name that merely
// holds such a stand-in character as its real text is exact.
bool ShownNameIsExact(const QString& path);

enum class SaveResult {
    Ok,
    CannotReplace,  // the target exists and cannot be replaced, or is no regular file
                    // (a folder, a named pipe or a device, also behind a link), or is
                    // a link that is not followed
    CannotCreate,   // no new file can be made in the target's folder
    WriteFailed     // writing or syncing failed (a full disk, a file-size limit); the
                    // target is untouched
};

// Writes bytes as the complete new content of fileName. On any failure the
// old file is exactly as it was and no temporary file is left behind.
//
// A link is followed as the kernel follows it on open, with the protection of
// shared folders that most systems switch on: a link in a sticky folder that
// everyone may write (such as /tmp) is followed only when it belongs to the
// user or to the folder's owner. Someone else's link there is refused.
SaveResult SaveFileAtomically(const std::string& fileName, const std::string& bytes);

// The same for content given in pieces, written one after the other, so that
// a writer need not join them into one more copy.
SaveResult SaveFileAtomically(const std::string& fileName, std::initializer_list<std::string_view> pieces);

// The system's error number (errno) behind the last SaveFileAtomically of this
// thread that did not return Ok, for naming the cause (ENOSPC, EACCES, EROFS,
// EFBIG...); 0 after Ok, or when the save was refused without one (a link not
// followed, a target that is no regular file).
int LastSaveError();

// Why writing a file failed, in the user's words, from the system's error
// number (LastSaveError, or a write of another kind); empty when it has no
// words for it.
QString SaveErrorCause(int error);

enum class ReadResult {
    Ok,
    Missing,     // no such file (a folder counts as no file)
    CannotOpen,  // exists but cannot be opened for reading, or is no regular file
    TooLarge,    // larger than the maximum given
    ShortRead    // fewer bytes came than the file's size promised
};

// Reads the whole file into bytes (only changed on Ok).
ReadResult ReadWholeFile(const std::string& fileName, std::string& bytes, qint64 maxBytes = MaxVocabularyFileSize);

// The one way a save's bytes reach the kernel. The program writes with
// write(2); tests install a stand-in that fails as a full disk does.
class FileWriter {
public:
    virtual ~FileWriter() = default;
    // As write(2): the number of bytes written, or -1 with errno set.
    virtual ssize_t write(int fd, const char* data, std::size_t size) = 0;
};

// Installs the implementation; nullptr restores the real write.
// The caller keeps ownership.
void SetFileWriter(FileWriter* impl);

}  // namespace platform
