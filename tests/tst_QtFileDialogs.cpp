// Qt's file dialog as the program shows it: each dialog starts in the folder
// it is given, or in the home folder when it is given none, whatever folder
// an earlier dialog of the run ended in; and no dialog leaves anything in the
// user's settings. HOME and XDG_CONFIG_HOME point at a fresh folder for the
// whole test, set before Qt reads them.

#include "platform/widgets/QtFileDialogs.h"
#include "support/WindowTesting.h"

#include <QDirIterator>
#include <QFileDialog>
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

int main(int argc, char* argv[])
{
    QTemporaryDir fresh;
    if (!fresh.isValid())
        qFatal("no temporary folder");
    home = &fresh;
    qputenv("HOME", QFile::encodeName(fresh.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(fresh.filePath(QStringLiteral(".config"))));
    QApplication app(argc, argv);
    tst_QtFileDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_QtFileDialogs.moc"
