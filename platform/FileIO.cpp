#include "platform/FileIO.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {
namespace {

qint64 writeFault = -1;

QString pathOf(const std::string& fileName)
{
    return QFile::decodeName(QByteArray::fromStdString(fileName));
}

bool writeAll(QSaveFile& file, const char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.write(data + done, size - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

}  // namespace

bool FileExists(const std::string& fileName)
{
    if (fileName.empty())
        return false;
    const QFileInfo info(pathOf(fileName));
    return info.exists() && !info.isDir();
}

QString DisplayName(const std::string& fileName)
{
    return pathOf(fileName);
}

SaveResult SaveFileAtomically(const std::string& fileName, const std::string& bytes)
{
    const QString path = pathOf(fileName);
    const QFileInfo target(path);
    if (fileName.empty())
        return SaveResult::CannotCreate;
    if (target.isDir())
        return SaveResult::CannotReplace;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return target.exists() ? SaveResult::CannotReplace : SaveResult::CannotCreate;

    qint64 size = qint64(bytes.size());
    const bool faulty = writeFault >= 0 && writeFault < size;
    if (faulty)
        size = writeFault;
    if (!writeAll(file, bytes.data(), size) || faulty) {
        file.cancelWriting();
        file.commit();  // removes the temporary file, leaves the target alone
        return SaveResult::WriteFailed;
    }
    if (!file.commit())
        return file.error() == QFileDevice::RenameError ? SaveResult::CannotReplace
                                                        : SaveResult::WriteFailed;
    return SaveResult::Ok;
}

ReadResult ReadWholeFile(const std::string& fileName, std::string& bytes, qint64 maxBytes)
{
    if (!FileExists(fileName))
        return ReadResult::Missing;
    QFile file(pathOf(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::CannotOpen;
    const qint64 size = file.size();
    if (size > maxBytes)
        return ReadResult::TooLarge;

    std::string content(std::size_t(size), '\0');
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.read(content.data() + done, size - done);
        if (n <= 0)
            break;
        done += n;
    }
    if (done < size)
        return ReadResult::ShortRead;
    bytes.swap(content);
    return ReadResult::Ok;
}

void SetWriteFaultForTesting(qint64 failAfterBytes)
{
    writeFault = failAfterBytes;
}

}  // namespace platform
