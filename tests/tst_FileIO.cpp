/*
 * Checks on real files that a save either replaces its target whole or leaves it alone, that a
 * read takes only ordinary files within a size limit, and which permissions allow replacing. Each
 * test works in a QTemporaryDir of its own, so none depends on what another left. The save tests
 * compare the returned result with what is on disk afterwards: content, kind of node and the list
 * of entries, where a stray temporary file would show. Limits set on the process or its file
 * system are applied in a child, which reports back as text for the parent to compare.
 */
#include "platform/FileIO.h"
#include "support/Files.h"
#include "support/FullDisk.h"
#include "support/KernelLimits.h"

#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace platform;

// Qt Test runs the private slots in the order they are declared. A slot named like another plus
// _data fills the table first, and the other then runs once for each row, so the two names must be
// kept in step.
class tst_FileIO : public QObject {
    Q_OBJECT
private slots:
    void saveWritesExactBytesAndNothingElse();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void kernelRefusingTheWriteKeepsOldFile_data();
    void kernelRefusingTheWriteKeepsOldFile();
    void linkInSharedFolderFollowedAsTheKernelWould_data();
    void linkInSharedFolderFollowedAsTheKernelWould();
    void shownNameJudgedByItsBytes();
    void saveIntoMissingFolderCannotCreate();
    void saveThroughLinkKeepsTheLink();
    void saveNeverReplacesPipeOrDevice_data();
    void saveNeverReplacesPipeOrDevice();
    void read_data();
    void read();
    void permissionBitsDecideReplacing_data();
    void permissionBitsDecideReplacing();
};

static QStringList entries(const QString& dir)
{
    // Hidden brings in names that begin with a dot, System brings in pipes, devices and broken
    // links. Without them a leftover of that kind would go unseen. QDir sorts by name by default,
    // which the comparisons with fixed lists rely on.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

void tst_FileIO::saveWritesExactBytesAndNothingElse()
{
    QTemporaryDir dir;
    const std::string name = (dir.path() + "/a.lum").toStdString();
    // The length is given because the second byte is zero: built from the pointer alone, the
    // string would end after "x". The other bytes would show a line-end conversion or a recoding
    // as UTF-8.
    const std::string bytes("x\0y\r\n\xff", 6);
    QCOMPARE(SaveFileAtomically(name, bytes), SaveResult::Ok);
    QCOMPARE(contentOf(QString::fromStdString(name)), QByteArray::fromStdString(bytes));
    QCOMPARE(SaveFileAtomically(name, "shorter"), SaveResult::Ok);  // replaces, not appends
    QCOMPARE(contentOf(QString::fromStdString(name)), QByteArray("shorter"));
    QCOMPARE(entries(dir.path()), QStringList{"a.lum"});
}

void tst_FileIO::failedSaveKeepsOldFile_data()
{
    QTest::addColumn<qint64>("failAfter");
    QTest::addColumn<bool>("targetIsFolder");
    // The result travels as an int, so the enum needs no metatype of its own for the table.
    QTest::addColumn<int>("expected");
    QTest::newRow("disk full at once") << qint64(0) << false << int(SaveResult::WriteFailed);
    // The save writes 20000 bytes, so a failure after 5000 falls inside the data, when part of the
    // new content has been accepted already.
    QTest::newRow("disk full midway") << qint64(5000) << false << int(SaveResult::WriteFailed);
    QTest::newRow("target is a folder") << qint64(-1) << true << int(SaveResult::CannotReplace);
}

void tst_FileIO::failedSaveKeepsOldFile()
{
    QFETCH(qint64, failAfter);
    QFETCH(bool, targetIsFolder);
    QFETCH(int, expected);
    QTemporaryDir dir;
    const QString path = dir.path() + "/list.ini";
    const QByteArray old("old content\r\n");
    if (targetIsFolder) {
        QVERIFY(QDir(dir.path()).mkdir("list.ini"));
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(old);
        // Flushed before the time is set: bytes still in the buffer would be written on closing
        // and give the file a new modification time.
        f.flush();
        // A time far in the past makes a rewrite visible even if it put back the same bytes. With
        // the present time, a quick rewrite could end up with an equal stamp.
        QVERIFY(f.setFileTime(QDateTime(QDate(2006, 2, 12), QTime(12, 0), Qt::UTC), QFileDevice::FileModificationTime));
    }
    const QDateTime before = QFileInfo(path).lastModified();

    {
        // The block limits the simulated fault to the save; disk is gone before the folder and the
        // old file are examined.
        const FullDisk disk(failAfter);
        QCOMPARE(int(SaveFileAtomically(path.toStdString(), std::string(20000, 'n'))), expected);
    }

    QCOMPARE(entries(dir.path()), QStringList{"list.ini"});  // no temporary file left
    QCOMPARE(QFileInfo(path).isDir(), targetIsFolder);
    if (!targetIsFolder) {
        QCOMPARE(contentOf(path), old);
        QCOMPARE(QFileInfo(path).lastModified(), before);
    }
}

static QByteArray resultName(SaveResult result)
{
    static const char* const names[] = {"Ok", "CannotReplace", "CannotCreate", "WriteFailed"};
    // The enum's number is the index, so the names must stand in the order of SaveResult's values,
    // and a new value needs a new name here.
    return names[int(result)];
}

void tst_FileIO::kernelRefusingTheWriteKeepsOldFile_data()
{
    QTest::addColumn<QString>("limit");
    // The large size, 4 << 20, is 4194304 bytes. Both sizes are above the 64 bytes that the size
    // limit allows, while the old content with its 13 bytes is below.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QByteArray>("expected");
    // a small file never gets past the first write: only checking that write,
    // the sync and the close catches it
    QTest::newRow("small save past a file-size limit (EFBIG)")
        << "size limit" << qint64(300) << QByteArray("WriteFailed | list.lum | old content\r\n");
    // without SIGXFSZ ignored, the signal would end the process instead
    QTest::newRow("large save past a file-size limit (EFBIG)")
        << "size limit" << qint64(4 << 20) << QByteArray("WriteFailed | list.lum | old content\r\n");
    QTest::newRow("small save on a full file system (ENOSPC)")
        << "full" << qint64(300) << QByteArray("WriteFailed | filler, list.lum | old content\r\n");
}

void tst_FileIO::kernelRefusingTheWriteKeepsOldFile()
{
    QFETCH(QString, limit);
    QFETCH(qint64, size);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("list.lum");
    const QByteArray old("old content\r\n");
    // Only this case writes the old file here; for the full file system FillTinyFileSystem is
    // given the name and the content. The block also closes f, so its buffered bytes are in the
    // file before the child starts.
    if (limit == "size limit") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
    }

    // The lambda only gathers facts and returns them as one line: result, entries and content,
    // joined by " | ". The comparison is left to the parent, where a failed QCOMPARE ends the test
    // function as usual.
    const QByteArray report = ReportFromChild([&]() -> QByteArray {
        if (limit == "size limit") {
            LimitFileSize(64);
        } else if (const QByteArray failed = FillTinyFileSystem(dir.path(), "list.lum", old); !failed.isEmpty()) {
            // A non-empty text means the file system could not be set up; it becomes the whole
            // report and no save is tried.
            return failed;
        }
        const SaveResult result =
            SaveFileAtomically(QFile::encodeName(path).toStdString(), std::string(std::size_t(size), 'n'));
        return resultName(result) + " | " + entries(dir.path()).join(", ").toUtf8() + " | " + contentOf(path);
    });
    // "skip: " is six characters long, so mid(6) leaves the reason alone. Any other setup failure
    // fails the comparison below and is shown there.
    if (report.startsWith("skip: "))
        QSKIP(report.mid(6).constData());
    QCOMPARE(report, expected);
}

// A link is followed where the kernel's protection of shared folders would
// follow it: someone else's link in a sticky folder that everyone may write
// is refused, and the file it leads to stays as it was.
void tst_FileIO::linkInSharedFolderFollowedAsTheKernelWould_data()
{
    const int user = int(::geteuid());
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("folderOwner");
    QTest::addColumn<int>("linkOwner");
    QTest::addColumn<bool>("followed");
    // Refusal takes three things together: the sticky bit, write permission for others, and a link
    // owner who is neither the caller nor the folder's owner. Each later row takes one away: the
    // caller owns the link, the folder's owner owns it, 0777 has no sticky bit, 01755 gives others
    // no write permission.
    QTest::newRow("another user's link in a sticky shared folder") << 01777 << user << 65534 << false;
    QTest::newRow("own link in a sticky shared folder") << 01777 << 65534 << user << true;
    QTest::newRow("the folder owner's link") << 01777 << 65534 << 65534 << true;
    QTest::newRow("another user's link, folder not sticky") << 0777 << user << 65534 << true;
    QTest::newRow("another user's link, folder only its owner writes") << 01755 << user << 65534 << true;
}

void tst_FileIO::linkInSharedFolderFollowedAsTheKernelWould()
{
    QFETCH(int, folderMode);
    QFETCH(int, folderOwner);
    QFETCH(int, linkOwner);
    QFETCH(bool, followed);
    if (::geteuid() != 0)
        QSKIP("giving a link to another user needs root");
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("shared") && QDir(dir.path()).mkdir("real"));
    const QByteArray shared = QFile::encodeName(dir.filePath("shared"));
    const QString target = dir.filePath("real/list.lum");
    const QString link = dir.filePath("shared/list.lum");
    QFile f(target);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write("old") == 3);
    f.close();
    QVERIFY(QFile::link(target, link));
    // A group of -1 leaves the group as it is.
    QCOMPARE(::chown(shared.constData(), uid_t(folderOwner), gid_t(-1)), 0);
    QCOMPARE(::chmod(shared.constData(), mode_t(folderMode)), 0);
    // lchown changes the link itself; chown would follow it and give away the target, leaving the
    // link's owner unchanged.
    QCOMPARE(::lchown(QFile::encodeName(link).constData(), uid_t(linkOwner), gid_t(-1)), 0);
    const std::string name = QFile::encodeName(link).toStdString();

    // The question asked beforehand and the save below must agree: a link that is refused here has
    // to give CannotReplace there.
    QCOMPARE(PermissionsAllowReplacing(name), followed);
    if (!followed)
        QVERIFY(ReplacingRefusal(name).contains(QString::fromUtf8("Verknüpfung")));
    QCOMPARE(resultName(SaveFileAtomically(name, "new")), followed ? QByteArray("Ok") : QByteArray("CannotReplace"));
    QCOMPARE(contentOf(target), followed ? QByteArray("new") : QByteArray("old"));
    QVERIFY(QFileInfo(link).isSymLink());
    // Both folders are listed, since a temporary file could be left beside the link as well as
    // beside its target.
    QCOMPARE(entries(dir.filePath("shared")), QStringList{"list.lum"});
    QCOMPARE(entries(dir.filePath("real")), QStringList{"list.lum"});
}

// What a file dialog shows for a name whose bytes are no UTF-8 (a stand-in
// character in their place) names no file when written back; a name that
// really holds that character is a name like any other.
void tst_FileIO::shownNameJudgedByItsBytes()
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray realName = folder + "/k\xEF\xBF\xBDrs.lum";  // U+FFFD in UTF-8
    const QByteArray badName = folder + "/B\xE4r.lum";
    const QByteArray badFolder = folder + "/M\xFChle";
    struct RemovedAfterwards {  // names that are no text: QTemporaryDir cannot remove them
        QByteArray names[3];
        // Locals are destroyed in reverse order, so this runs before dir removes its folder, also
        // when a failed check returns early. rmdir needs an empty folder, which holds because
        // neu.lum is only named below and never created.
        ~RemovedAfterwards()
        {
            ::unlink(names[0].constData());
            ::unlink(names[1].constData());
            ::rmdir(names[2].constData());
        }
    } removed{{realName, badName, badFolder}};
    for (const QByteArray& name : {realName, badName}) {
        // The system call takes the bytes as they are. QFile would take a QString, in which the
        // lone byte E4 is already lost.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
    }
    QCOMPARE(::mkdir(badFolder.constData(), 0700), 0);
    // Makes sure of the premise: the decoded real name contains U+FFFD too, so the text alone
    // cannot tell it from the decoded bad name.
    QCOMPARE(QFile::decodeName(realName),
             QFile::decodeName(folder) + QStringLiteral("/k") + QChar::ReplacementCharacter + "rs.lum");

    QVERIFY(ShownNameIsExact(QFile::decodeName(realName)));
    QVERIFY(!ShownNameIsExact(QFile::decodeName(badName)));
    // The bytes that are no text may also sit in a folder's name; the file itself need not exist.
    QVERIFY(!ShownNameIsExact(QFile::decodeName(badFolder + "/neu.lum")));
    QVERIFY(ShownNameIsExact(dir.filePath("neu") + QChar::ReplacementCharacter + ".lum"));  // typed for a save
    QVERIFY(ShownNameIsExact(dir.filePath("Bär.lum")));  // the same text as a real name would have
}

void tst_FileIO::saveIntoMissingFolderCannotCreate()
{
    QTemporaryDir dir;
    QCOMPARE(SaveFileAtomically((dir.path() + "/no/such/folder/a.lum").toStdString(), "x"), SaveResult::CannotCreate);
    QCOMPARE(SaveFileAtomically("", "x"), SaveResult::CannotCreate);
    // The missing folders are not created on the way either.
    QVERIFY(entries(dir.path()).isEmpty());
}

void tst_FileIO::saveThroughLinkKeepsTheLink()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("real"));
    const QString target = dir.path() + "/real/list.lum";
    const QString link = dir.path() + "/list.lum";
    QFile f(target);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    QVERIFY(QFile::link(target, link));
    QVERIFY(PermissionsAllowReplacing(link.toStdString()));

    QCOMPARE(SaveFileAtomically(link.toStdString(), "new"), SaveResult::Ok);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(contentOf(target), QByteArray("new"));
    // Looks in the target's folder, where replacing the file behind the link could leave a
    // temporary one.
    QCOMPARE(entries(dir.path() + "/real"), QStringList{"list.lum"});

    // the folder of the file the link leads to decides
    QCOMPARE(::chmod(QFile::encodeName(dir.path() + "/real").constData(), 0500), 0);
    QVERIFY(!PermissionsAllowReplacing(link.toStdString()));
    ::chmod(QFile::encodeName(dir.path() + "/real").constData(), 0700);
}

void tst_FileIO::saveNeverReplacesPipeOrDevice_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << "fifo";
    QTest::newRow("device") << "device";
    QTest::newRow("link to a device") << "link";
}

// Renamed over, a device would become a plain file (for root, /dev/null for
// the whole system); the target stays what it is and nothing is left behind.
void tst_FileIO::saveNeverReplacesPipeOrDevice()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QByteArray node = QFile::encodeName(dir.path() + "/node.lum");
    // The kinds "device" and "link" both need the device node, so both take the second branch and
    // both are skipped where mknod is refused.
    if (kind == "fifo") {
        QCOMPARE(::mkfifo(node.constData(), 0600), 0);
    } else if (::mknod(node.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {  // what /dev/null is
        QSKIP("making a device node needs root");
    }
    // The save is given name, the later check looks at node. They differ only for the link, where
    // the device behind it must survive as well.
    const QByteArray name = kind == "link" ? QFile::encodeName(dir.path() + "/list.lum") : node;
    if (kind == "link")
        QVERIFY(QFile::link(QFile::decodeName(node), QFile::decodeName(name)));
    const QStringList before = entries(dir.path());

    QCOMPARE(SaveFileAtomically(name.toStdString(), "new"), SaveResult::CannotReplace);
    struct stat status { };
    // lstat does not follow links, so a node that had been turned into a link would not pass for
    // the pipe or device.
    QCOMPARE(::lstat(node.constData(), &status), 0);
    QVERIFY(kind == "fifo" ? S_ISFIFO(status.st_mode) : S_ISCHR(status.st_mode));
    QCOMPARE(entries(dir.path()), before);
    if (kind == "link")
        QVERIFY(QFileInfo(QFile::decodeName(name)).isSymLink());
}

void tst_FileIO::read_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<int>("expected");
    QTest::newRow("file") << "file" << MaxVocabularyFileSize << int(ReadResult::Ok);
    QTest::newRow("empty file") << "empty" << MaxVocabularyFileSize << int(ReadResult::Ok);
    // The test content is six bytes long, so a maximum of 6 is just enough and 5 is one too few:
    // the limit itself is still allowed.
    QTest::newRow("exactly the maximum") << "file" << qint64(6) << int(ReadResult::Ok);
    QTest::newRow("over the maximum") << "file" << qint64(5) << int(ReadResult::TooLarge);
    QTest::newRow("missing") << "missing" << MaxVocabularyFileSize << int(ReadResult::Missing);
    QTest::newRow("folder counts as missing") << "folder" << MaxVocabularyFileSize << int(ReadResult::Missing);
    // opening a pipe would wait for a writer that never comes
    QTest::newRow("named pipe counts as missing") << "fifo" << MaxVocabularyFileSize << int(ReadResult::Missing);
    QTest::newRow("link to a device counts as missing")
        << "device" << MaxVocabularyFileSize << int(ReadResult::Missing);
    QTest::newRow("link to a file") << "link" << MaxVocabularyFileSize << int(ReadResult::Ok);
}

void tst_FileIO::read()
{
    QFETCH(QString, kind);
    QFETCH(qint64, maxBytes);
    QFETCH(int, expected);
    QTemporaryDir dir;
    const QString path = dir.path() + "/f";
    const QByteArray content("a\0b\r\n\x80", 6);
    // The kind "missing" matches no branch and creates nothing. In the branches that write, f is
    // closed at the latest at the end of the block, so the bytes are in the file before it is
    // read.
    if (kind == "file" || kind == "empty") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kind == "file" ? content : QByteArray());
    } else if (kind == "folder") {
        QVERIFY(QDir(dir.path()).mkdir("f"));
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "device") {
        // /dev/zero has no end of file; the link must be followed to find out that a device lies
        // behind it.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == "link") {
        QFile f(dir.path() + "/target");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        QVERIFY(QFile::link(f.fileName(), path));
    }
    // Filled beforehand to show both sides of the contract: a failed read leaves the caller's
    // string alone, a successful one replaces it, so an empty file must make it empty.
    std::string bytes = "untouched";
    QCOMPARE(int(ReadWholeFile(path.toStdString(), bytes, maxBytes)), expected);
    if (expected != int(ReadResult::Ok))
        QCOMPARE(bytes, std::string("untouched"));
    else
        QCOMPARE(QByteArray::fromStdString(bytes), kind == "empty" ? QByteArray() : content);
}

// Decided from the bits alone, so a read-only file is refused also for root,
// who may write anything.
void tst_FileIO::permissionBitsDecideReplacing_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("writable file") << true << 0644 << 0700 << true;
    // Renaming over a file needs write permission for the folder only, so the file's own bits have
    // to be looked at separately, or a read-only file would be replaced.
    QTest::newRow("read-only file") << true << 0444 << 0700 << false;
    QTest::newRow("file in a read-only folder") << true << 0644 << 0500 << false;
    // With no file there is no mode to set; the 0 is not used and the folder alone decides.
    QTest::newRow("new file") << false << 0 << 0700 << true;
    QTest::newRow("new file in a read-only folder") << false << 0 << 0500 << false;
}

void tst_FileIO::permissionBitsDecideReplacing()
{
    QFETCH(bool, exists);
    QFETCH(int, fileMode);
    QFETCH(int, folderMode);
    QFETCH(bool, allowed);
    QTemporaryDir dir;
    const QString folder = dir.path() + "/sub";
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    const QString path = folder + "/list.lum";
    if (exists) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(fileMode)), 0);
    }
    // The folder's mode comes last: with 0500 in place, a user other than root could no longer
    // create the file in it.
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)), 0);
    QCOMPARE(PermissionsAllowReplacing(QFile::encodeName(path).toStdString()), allowed);
    ::chmod(QFile::encodeName(folder).constData(), 0700);  // so the folder can go
}

// Starts the tests with a QCoreApplication, so no display is needed. The .moc file is included
// after it because a class with Q_OBJECT is defined in this .cpp.
QTEST_GUILESS_MAIN(tst_FileIO)
#include "tst_FileIO.moc"
