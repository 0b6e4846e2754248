// Qt's file dialog as the program shows it: each dialog starts in the folder
// it is given, or in the home folder when it is given none, whatever folder
// an earlier dialog of the run ended in; and no dialog leaves anything in the
// user's settings; sizes and dates are German where the user set no locale.
// HOME and XDG_CONFIG_HOME point at a fresh folder for the whole test, and the
// locale is C, set before Qt reads them.

#include "platform/widgets/QtFileDialogs.h"
#include "support/WindowTesting.h"

#include <QDirIterator>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>

namespace {

QTemporaryDir* home = nullptr;

// Shows the dialog for `request`; `act` runs on it once it is up, after its
// folder was noted in `startedIn`.
QStringList Show(const platform::FileDialogRequest& request, QString& startedIn,
                 const std::function<void(QFileDialog*)>& act)
{
    startedIn.clear();
    WhenModal([&startedIn, act](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        startedIn = dialog->directory().absolutePath();
        act(dialog);
    });
    platform::QtFileDialogs dialogs;
    return dialogs.show(request);
}

void TypeName(QFileDialog* dialog, const QString& name)
{
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(field);
    field->setText(name);
    QTest::keyClick(field, Qt::Key_Return);
}

// Every file below `folder`, as paths relative to it.
QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    return files;
}

}  // namespace

class tst_QtFileDialogs : public QObject {
    Q_OBJECT
private slots:
    void startFoldersAndNothingKept();
    void sizesAndDatesInGermanUnderTheCLocale();
};

void tst_QtFileDialogs::startFoldersAndNothingKept()
{
    QTemporaryDir work;  // outside the home folder
    QVERIFY(work.isValid());
    const QString a = work.filePath(QStringLiteral("a"));
    const QString b = work.filePath(QStringLiteral("b"));
    QVERIFY(QDir().mkpath(a) && QDir().mkpath(b));
    QCOMPARE(QDir::homePath(), home->path());

    using platform::FileDialogKind;
    QString startedIn;
    // a save in the folder it was given
    QCOMPARE(Show({FileDialogKind::Save, a, {}}, startedIn,
                  [](QFileDialog* d) { TypeName(d, QStringLiteral("liste.lum")); }),
             QStringList{QDir(a).filePath(QStringLiteral("liste.lum"))});
    QCOMPARE(startedIn, a);
    // no folder given: the home folder, not the last dialog's; this one moves
    // on to another folder before it is cancelled
    QVERIFY(Show({FileDialogKind::OpenOne, QString(), {}}, startedIn, [b](QFileDialog* d) {
                d->setDirectory(b);
                d->reject();
            }).isEmpty());
    QCOMPARE(startedIn, home->path());
    QVERIFY(Show({FileDialogKind::OpenMany, QString(), {}}, startedIn, [](QFileDialog* d) { d->reject(); }).isEmpty());
    QCOMPARE(startedIn, home->path());
    // a folder given that is gone
    QVERIFY(Show({FileDialogKind::Save, work.filePath(QStringLiteral("weg")), {}}, startedIn, [](QFileDialog* d) {
                d->reject();
            }).isEmpty());
    QCOMPARE(startedIn, home->path());

    // nothing in the user's settings (~/.config/QtProject.conf) or anywhere
    // else in the home folder
    QCOMPARE(FilesBelow(home->path()), QStringList());
}

void tst_QtFileDialogs::sizesAndDatesInGermanUnderTheCLocale()
{
    QCOMPARE(QLocale::system().language(), QLocale::C);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString file = work.filePath(QStringLiteral("liste.csv"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(79, 'x'));
    f.flush();
    QVERIFY(f.setFileTime(QDateTime(QDate(2026, 12, 15), QTime(9, 5)), QFileDevice::FileModificationTime));
    f.close();

    QString size, date;
    QString startedIn;
    Show({platform::FileDialogKind::OpenOne, work.path(), {}}, startedIn, [&](QFileDialog* dialog) {
        QAbstractProxyModel* shown = dialog->proxyModel();
        QVERIFY(shown);
        auto* files = qobject_cast<QFileSystemModel*>(shown->sourceModel());
        QVERIFY(files);
        const QModelIndex name = files->index(file);
        QTRY_COMPARE(files->size(name), qint64(79));
        size = shown->data(shown->mapFromSource(name.siblingAtColumn(1))).toString();
        date = shown->data(shown->mapFromSource(name.siblingAtColumn(3))).toString();
        dialog->reject();
    });
    QCOMPARE(size, QStringLiteral("79 Bytes"));
    QCOMPARE(date, QStringLiteral("15.12.26 09:05"));
}

int main(int argc, char* argv[])
{
    QTemporaryDir fresh;
    if (!fresh.isValid())
        qFatal("no temporary folder");
    home = &fresh;
    qputenv("HOME", QFile::encodeName(fresh.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(fresh.filePath(QStringLiteral(".config"))));
    // no locale set, as on minimal systems and in containers
    qputenv("LC_ALL", "C");
    QApplication app(argc, argv);
    tst_QtFileDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_QtFileDialogs.moc"
