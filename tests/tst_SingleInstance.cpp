// The single-instance lock: held by one process at a time, dropped by the
// kernel when its holder dies (even by SIGKILL), and refused when the lock
// folder cannot be trusted.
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

const QString LockName = QStringLiteral("Lum Test 0.1");

void Restore(const char* name, const QByteArray& value)
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

enum class Folder { Link, File, Missing, ForeignOwner };

}  // namespace

Q_DECLARE_METATYPE(Folder)

class tst_SingleInstance : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void oneHolderAtATime();
    void killedHolderLeavesTheLockFree();
    void privateFolderWithoutRuntimeFolder();
    void untrustedFolderRefuses_data();
    void untrustedFolderRefuses();

private:
    QTemporaryDir runtime_;
    const QByteArray savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTmp_ = qgetenv("TMPDIR");
};

void tst_SingleInstance::init()
{
    QVERIFY(runtime_.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
}

void tst_SingleInstance::cleanup()
{
    Restore("XDG_RUNTIME_DIR", savedRuntime_);
    Restore("TMPDIR", savedTmp_);
}

void tst_SingleInstance::oneHolderAtATime()
{
    platform::SingleInstance first;
    QVERIFY(first.Acquire(LockName));
    QVERIFY(first.Held());
    const QString file = runtime_.filePath(LockName + QStringLiteral(".lock"));
    struct stat info {};
    QCOMPARE(::lstat(QFile::encodeName(file).constData(), &info), 0);
    QVERIFY(S_ISREG(info.st_mode));
    QCOMPARE(info.st_mode & 0777, mode_t(0600));

    {
        platform::SingleInstance second;  // a separate open file, as in another process
        QVERIFY(!second.Acquire(LockName));
        QVERIFY(!second.Held());
        platform::SingleInstance other;
        QVERIFY(other.Acquire(QStringLiteral("Lum Andere 0.1")));  // other names are free
    }
    first.Release();
    QVERIFY(!first.Held());
    platform::SingleInstance third;
    QVERIFY(third.Acquire(LockName));  // the file left behind is simply reused
}

void tst_SingleInstance::killedHolderLeavesTheLockFree()
{
    QProcess holder;
    holder.setProgram(QCoreApplication::applicationFilePath());
    holder.setArguments({QStringLiteral("--hold-lock"), LockName});
    holder.start();
    QVERIFY(holder.waitForStarted());
    QByteArray output;
    while (!output.contains("held") && holder.waitForReadyRead(10000))
        output += holder.readAllStandardOutput();
    QVERIFY2(output.contains("held"), output.constData());

    platform::SingleInstance second;
    QVERIFY(!second.Acquire(LockName));

    QCOMPARE(::kill(pid_t(holder.processId()), SIGKILL), 0);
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
    QCOMPARE(platform::SingleInstance::LockFolder(), folder);

    platform::SingleInstance lock;
    QVERIFY(lock.Acquire(LockName));
    struct stat info {};
    QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    QVERIFY(S_ISDIR(info.st_mode));
    QCOMPARE(info.st_mode & 0777, mode_t(0700));
    QCOMPARE(info.st_uid, ::geteuid());
    QVERIFY(QFile::exists(folder + QLatin1Char('/') + LockName + QStringLiteral(".lock")));
    platform::SingleInstance second;
    QVERIFY(!second.Acquire(LockName));
}

void tst_SingleInstance::untrustedFolderRefuses_data()
{
    QTest::addColumn<Folder>("folder");
    QTest::newRow("link in place of the private folder") << Folder::Link;
    QTest::newRow("file in place of the private folder") << Folder::File;
    QTest::newRow("runtime folder missing") << Folder::Missing;
    QTest::newRow("private folder of another user") << Folder::ForeignOwner;
}

void tst_SingleInstance::untrustedFolderRefuses()
{
    QFETCH(Folder, folder);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString target = tmp.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkdir(target));
    const QString privateFolder = tmp.filePath(QStringLiteral("lumerix-%1").arg(::geteuid()));
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    switch (folder) {
    case Folder::Link:
        QVERIFY(QFile::link(target, privateFolder));
        break;
    case Folder::File: {
        QFile file(privateFolder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        break;
    }
    case Folder::Missing:
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(tmp.filePath(QStringLiteral("gone"))));
        break;
    case Folder::ForeignOwner:
        if (::geteuid() != 0)
            QSKIP("only root can hand a folder to another user");
        QVERIFY(QDir().mkdir(privateFolder));
        QCOMPARE(::chown(QFile::encodeName(privateFolder).constData(), 65534, 65534), 0);
        break;
    }
    platform::SingleInstance lock;
    QVERIFY(!lock.Acquire(LockName));
    QVERIFY(!lock.Held());
    QVERIFY(QDir(target).isEmpty());  // nothing was made behind a link
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--hold-lock") == 0) {
        platform::SingleInstance lock;
        if (!lock.Acquire(QString::fromLocal8Bit(argv[2])))
            return 2;
        std::puts("held");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    QCoreApplication app(argc, argv);
    tst_SingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SingleInstance.moc"
