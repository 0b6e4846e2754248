// The single-instance lock: held by one process at a time, dropped by the
// kernel when its holder dies (even by SIGKILL), and taken in the next private
// folder when a folder cannot be used or trusted; refused only while another
// holder has it or when no folder can be used.
//
// Run as "tst_SingleInstance --hold-lock NAME" the program takes the lock,
// prints "held" and waits to be killed: the second process of the tests.

#include "platform/SingleInstance.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The tests look for a lock file named exactly this plus ".lock", here "Lum Test 0.1.lock", and
// the child process gets the same string as its argument, so both sides compete for one file.
const QString LockName = QStringLiteral("Lum Test 0.1");

// qgetenv gives a null array for a variable that was not set and an empty, non-null one for a
// variable set to nothing. Testing isNull rather than isEmpty keeps the two apart.
void Restore(const char* name, const QByteArray& value)
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

// What stands at a folder's place before the lock is taken. Root may write
// everywhere, so an unwritable folder is played by a file in its place or by
// a folder standing where the lock file should go.
enum class Place { Unset, Absent, Folder, File, Link, ForeignOwner, OpenToOthers, LockFileTaken };

// Where the lock is expected to end up.
enum class Expect { Runtime, Private, Cache, Refused };

// Returns whether the place could be prepared. Only the last path level is made, so the parent
// folder must exist already; linkTarget matters for Link alone.
bool Make(Place place, const QString& path, const QString& linkTarget)
{
    const QByteArray name = QFile::encodeName(path);
    switch (place) {
    case Place::Unset:
    case Place::Absent:
        return true;
    case Place::Folder:
        return ::mkdir(name.constData(), 0700) == 0;
    case Place::File: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    }
    case Place::Link:
        return QFile::link(linkTarget, path);
    case Place::ForeignOwner:
        // Giving a folder away needs root, which is why the test skips rows with a ForeignOwner
        // runtime or private folder for other users.
        return ::mkdir(name.constData(), 0700) == 0 && ::chown(name.constData(), 65534, 65534) == 0;
    case Place::OpenToOthers:
        // The mode passed to mkdir is cut by the umask: 0777 under umask 022 would become 0755.
        // The separate chmod sets the exact bits.
        return ::mkdir(name.constData(), 0700) == 0 && ::chmod(name.constData(), 0777) == 0;
    case Place::LockFileTaken:
        // A folder under the lock file's own name cannot be opened for writing, even by root,
        // while the folder around it stays perfectly usable.
        return ::mkdir(name.constData(), 0700) == 0 && QDir(path).mkdir(LockName + QStringLiteral(".lock"));
    }
    return false;
}

}  // namespace

// QTest keeps the data columns as QVariant, so both enums must be declared as metatypes before
// addColumn and QFETCH use them.
Q_DECLARE_METATYPE(Place)
Q_DECLARE_METATYPE(Expect)

class tst_SingleInstance : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void oneHolderAtATime();
    void killedHolderLeavesTheLockFree();
    void privateFolderWithoutRuntimeFolder();
    void unusableFolderIsPassedOver_data();
    void unusableFolderIsPassedOver();

private:
    QTemporaryDir runtime_;
    QTemporaryDir home_;  // no test reaches the user's own folders
    // The four saved values are read while the test object is constructed, before init() changes
    // the environment for the first time.
    const QByteArray savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTmp_ = qgetenv("TMPDIR");
    const QByteArray savedCache_ = qgetenv("XDG_CACHE_HOME");
    const QByteArray savedHome_ = qgetenv("HOME");
};

// Runs before every test function and every data row, so each starts from the same surroundings.
// With XDG_CACHE_HOME unset, the cache candidate lies under .cache in the temporary HOME.
void tst_SingleInstance::init()
{
    QVERIFY(runtime_.isValid());
    QVERIFY(home_.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    qunsetenv("XDG_CACHE_HOME");
    qputenv("HOME", QFile::encodeName(home_.path()));
}

// Runs after each test, failed ones included. TMPDIR matters although init() leaves it alone: two
// tests point it into a temporary folder that is gone when they return, and later temporary
// folders would be looked for there.
void tst_SingleInstance::cleanup()
{
    Restore("XDG_RUNTIME_DIR", savedRuntime_);
    Restore("TMPDIR", savedTmp_);
    Restore("XDG_CACHE_HOME", savedCache_);
    Restore("HOME", savedHome_);
}

void tst_SingleInstance::oneHolderAtATime()
{
    platform::SingleInstance first;
    QVERIFY(first.Acquire(LockName));
    QVERIFY(first.Held());
    QCOMPARE(first.Folder(), runtime_.path());
    const QString file = runtime_.filePath(LockName + QStringLiteral(".lock"));
    struct stat info { };
    // lstat does not follow links, so a symbolic link at this path would fail the regular-file
    // check below.
    QCOMPARE(::lstat(QFile::encodeName(file).constData(), &info), 0);
    QVERIFY(S_ISREG(info.st_mode));
    QCOMPARE(info.st_mode & 0777, mode_t(0600));

    {
        // A lock belonging to the process as a whole, like classic fcntl record locks, would let
        // this second object in.
        platform::SingleInstance second;  // a separate open file, as in another process
        QVERIFY(!second.Acquire(LockName));
        QVERIFY(!second.Held());
        platform::SingleInstance other;
        QVERIFY(other.Acquire(QStringLiteral("Lum Andere 0.1")));  // other names are free
    }
    first.Release();
    QVERIFY(!first.Held());
    QVERIFY(first.Folder().isEmpty());
    platform::SingleInstance third;
    QVERIFY(third.Acquire(LockName));  // the file left behind is simply reused
}

void tst_SingleInstance::killedHolderLeavesTheLockFree()
{
    QProcess holder;
    holder.setProgram(QCoreApplication::applicationFilePath());
    holder.setArguments({QStringLiteral("--hold-lock"), LockName});
    // The child inherits the environment set by init(), so it looks for its lock in the same
    // runtime folder.
    holder.start();
    QVERIFY(holder.waitForStarted());
    QByteArray output;
    // The output may arrive in pieces, so it is collected until the word is complete. Ten seconds
    // of silence or the child's exit ends the loop, and the check below then fails showing what
    // did arrive.
    while (!output.contains("held") && holder.waitForReadyRead(10000))
        output += holder.readAllStandardOutput();
    QVERIFY2(output.contains("held"), output.constData());

    platform::SingleInstance second;
    QVERIFY(!second.Acquire(LockName));

    // SIGKILL cannot be caught, so no destructor or handler of the child can release anything.
    QCOMPARE(::kill(pid_t(holder.processId()), SIGKILL), 0);
    // Waiting for the child's end comes before the new attempt; otherwise the lock might still be
    // held. The same object that was refused above tries again, so a refusal must not spoil it for
    // later use.
    QVERIFY(holder.waitForFinished());
    QCOMPARE(holder.exitStatus(), QProcess::CrashExit);
    QVERIFY(second.Acquire(LockName));
}

void tst_SingleInstance::privateFolderWithoutRuntimeFolder()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    const QString folder = tmp.filePath(QStringLiteral("lumerix-%1").arg(::geteuid()));
    // The order counts as well as the content: the TMPDIR folder comes before the cache folder.
    // For user id 1000 both end in "lumerix-1000".
    QCOMPARE(platform::SingleInstance::LockFolders(),
             QStringList({folder, home_.filePath(QStringLiteral(".cache/lumerix-%1").arg(::geteuid()))}));

    platform::SingleInstance lock;
    QVERIFY(lock.Acquire(LockName));
    QCOMPARE(lock.Folder(), folder);
    struct stat info { };
    QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    QVERIFY(S_ISDIR(info.st_mode));
    QCOMPARE(info.st_mode & 0777, mode_t(0700));
    QCOMPARE(info.st_uid, ::geteuid());
    QVERIFY(QFile::exists(folder + QLatin1Char('/') + LockName + QStringLiteral(".lock")));
    platform::SingleInstance second;
    QVERIFY(!second.Acquire(LockName));
}

void tst_SingleInstance::unusableFolderIsPassedOver_data()
{
    // Each row fills the three candidates in the order they are tried, then names the one that
    // should win. Unset means the variable is missing; Absent means it names a folder that does
    // not exist.
    QTest::addColumn<Place>("runtime");        // $XDG_RUNTIME_DIR
    QTest::addColumn<Place>("privateFolder");  // lumerix-<uid> in $TMPDIR
    QTest::addColumn<Place>("cache");          // lumerix-<uid> in $XDG_CACHE_HOME
    QTest::addColumn<Expect>("expected");
    QTest::newRow("runtime folder") << Place::Folder << Place::Absent << Place::Absent << Expect::Runtime;
    QTest::newRow("runtime folder missing") << Place::Absent << Place::Absent << Place::Absent << Expect::Private;
    QTest::newRow("file in place of the runtime folder")
        << Place::File << Place::Absent << Place::Absent << Expect::Private;
    QTest::newRow("runtime folder of another user")
        << Place::ForeignOwner << Place::Absent << Place::Absent << Expect::Private;
    QTest::newRow("runtime folder others may write to")
        << Place::OpenToOthers << Place::Absent << Place::Absent << Expect::Private;
    QTest::newRow("no lock file can be made in the runtime folder")
        << Place::LockFileTaken << Place::Absent << Place::Absent << Expect::Private;
    QTest::newRow("link in place of the private folder")
        << Place::Unset << Place::Link << Place::Absent << Expect::Cache;
    QTest::newRow("file in place of the private folder")
        << Place::Unset << Place::File << Place::Absent << Expect::Cache;
    QTest::newRow("private folder of another user")
        << Place::Unset << Place::ForeignOwner << Place::Absent << Expect::Cache;
    // Unlike a runtime folder open to others, which is passed over, the private folder is
    // tightened and used; the test then expects mode 0700.
    QTest::newRow("private folder others may enter is made private")
        << Place::Unset << Place::OpenToOthers << Place::Absent << Expect::Private;
    QTest::newRow("no lock file can be made in the private folder")
        << Place::Absent << Place::LockFileTaken << Place::Absent << Expect::Cache;
    QTest::newRow("no usable folder, no cache folder") << Place::File << Place::File << Place::Unset << Expect::Refused;
    QTest::newRow("no usable folder, links in place of ours")
        << Place::File << Place::Link << Place::Link << Expect::Refused;
}

void tst_SingleInstance::unusableFolderIsPassedOver()
{
    QFETCH(Place, runtime);
    QFETCH(Place, privateFolder);
    QFETCH(Place, cache);
    QFETCH(Expect, expected);
    if (::geteuid() != 0 && (runtime == Place::ForeignOwner || privateFolder == Place::ForeignOwner))
        QSKIP("only root can hand a folder to another user");

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString target = tmp.filePath(QStringLiteral("elsewhere"));  // where links lead
    QVERIFY(QDir().mkdir(target));
    const QString ours = QStringLiteral("lumerix-%1").arg(::geteuid());
    // Indexed by Expect: Runtime is 0, Private 1, Cache 2. Refused would be 3, past the end, so it
    // is handled before the lookup. Reordering either list breaks the other.
    const QString folders[] = {tmp.filePath(QStringLiteral("run")), tmp.filePath(QStringLiteral("tmp/") + ours),
                               tmp.filePath(QStringLiteral("cache/") + ours)};
    QVERIFY(QDir().mkdir(tmp.filePath(QStringLiteral("tmp"))));
    qputenv("TMPDIR", QFile::encodeName(tmp.filePath(QStringLiteral("tmp"))));
    if (runtime == Place::Unset)
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folders[0]));
    // init() has already unset XDG_CACHE_HOME, so removing HOME too leaves no place for a cache
    // folder.
    if (cache == Place::Unset) {
        qunsetenv("HOME");
    } else {
        QVERIFY(QDir().mkdir(tmp.filePath(QStringLiteral("cache"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(tmp.filePath(QStringLiteral("cache"))));
    }
    QVERIFY(Make(runtime, folders[0], target));
    QVERIFY(Make(privateFolder, folders[1], target));
    QVERIFY(Make(cache, folders[2], target));

    platform::SingleInstance lock;
    if (expected == Expect::Refused) {
        QVERIFY(!lock.Acquire(LockName));
        QVERIFY(!lock.Held());
        QVERIFY(lock.Folder().isEmpty());
    } else {
        QVERIFY(lock.Acquire(LockName));
        const QString folder = folders[int(expected)];
        QCOMPARE(lock.Folder(), folder);
        struct stat info { };
        QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &info), 0);
        QVERIFY(S_ISDIR(info.st_mode));
        if (expected != Expect::Runtime)
            QCOMPARE(info.st_mode & 0777, mode_t(0700));
        QCOMPARE(::lstat(QFile::encodeName(folder + QLatin1Char('/') + LockName + QStringLiteral(".lock")).constData(),
                         &info),
                 0);
        QVERIFY(S_ISREG(info.st_mode));
        // the fallback is as binding as the first folder: a second start with
        // the same surroundings is refused
        platform::SingleInstance second;
        QVERIFY(!second.Acquire(LockName));
    }
    QVERIFY(QDir(target).isEmpty());  // nothing was made behind a link
}

int main(int argc, char** argv)
{
    // Checked before QTest sees the arguments, since it would not know this option.
    if (argc == 3 && std::strcmp(argv[1], "--hold-lock") == 0) {
        platform::SingleInstance lock;
        if (!lock.Acquire(QString::fromLocal8Bit(argv[2])))
            return 2;
        std::puts("held");
        // Output to a pipe is buffered, and this process never exits by itself, so without the
        // flush the parent would not see the word.
        std::fflush(stdout);
        // pause returns after a handled signal; the loop keeps the lock object in scope
        // regardless.
        for (;;)
            ::pause();
    }
    QCoreApplication app(argc, argv);
    tst_SingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SingleInstance.moc"
