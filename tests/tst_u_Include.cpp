/*
 * Checks the helpers that delete from string arrays by moving the last element into the gap, so
 * the order of what remains may change. Small tables are cut at a given index and compared whole,
 * and one test follows a buffer address to tell a move from a copy. The last test starts this same
 * program again as a child process, since a broken precondition ends the process it happens in.
 */
#include "storage/u_Include.h"

#include <QtTest>

using namespace u_Include;

class tst_u_Include : public QObject {
    Q_OBJECT
private slots:
    void deleteStrItem_data();
    void deleteStrItem();
    void deleteRowMovesLastRowWhole();
    void deleteRowItem_data();
    void deleteRowItem();
    void brokenPreconditionStops();
};

void tst_u_Include::deleteStrItem_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("after");
    const QStringList abcd{"a", "b", "c", "d"};
    // Index 1 takes out "b"; "d" fills its place and the array shrinks to three, while "c" stays
    // where it was.
    QTest::newRow("middle: last moves in") << abcd << 1 << QStringList{"a", "d", "c"};
    QTest::newRow("last: nothing moves") << abcd << 3 << QStringList{"a", "b", "c"};
    QTest::newRow("first: last moves in") << abcd << 0 << QStringList{"d", "b", "c"};
    QTest::newRow("only element") << QStringList{"a"} << 0 << QStringList{};
}

static TStrArray toArray(const QStringList& list)
{
    TStrArray a;
    for (const QString& s : list)
        a.push_back(s.toStdString());
    return a;
}

void tst_u_Include::deleteStrItem()
{
    QFETCH(QStringList, before);
    QFETCH(int, index);
    QFETCH(QStringList, after);
    TStrArray a = toArray(before);
    DeleteStrItem(a, index);
    QCOMPARE(a, toArray(after));
}

void tst_u_Include::deleteRowMovesLastRowWhole()
{
    // long cells: a moved row keeps the very buffers it had (a move, not a copy)
    const std::string longCell(1000, 'x');
    TStrArray2D table{{"Haus", "house"}, {"Katze", "cat"}, {"Baum", "tree", "wood", longCell}};
    // A string of 1000 characters keeps its text on the heap, so this address survives a move,
    // while a copy would need a buffer of its own.
    const char* before = table[2][3].data();
    DeleteRow(table, 0);
    QCOMPARE(table.size(), std::size_t(2));
    QCOMPARE(table[0], (TStrArray{"Baum", "tree", "wood", longCell}));
    QCOMPARE(table[1], (TStrArray{"Katze", "cat"}));
    // Cast to void pointers because QCOMPARE compares the text of two const char pointers, which
    // would match for a copy too.
    QCOMPARE(static_cast<const void*>(table[0][3].data()), static_cast<const void*>(before));

    DeleteRow(table, 1);  // the last row: nothing moves
    QCOMPARE(table, (TStrArray2D{{"Baum", "tree", "wood", longCell}}));
}

void tst_u_Include::deleteRowItem_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<QStringList>("after");
    // Cell 0 holds the word itself. Deleting cell 1 brings "building" forward from the end, ahead
    // of "home".
    QTest::newRow("first translation") << 1 << QStringList{"Haus", "building", "home"};
    QTest::newRow("last cell only shortens") << 3 << QStringList{"Haus", "house", "home"};
}

void tst_u_Include::deleteRowItem()
{
    QFETCH(int, cell);
    QFETCH(QStringList, after);
    TStrArray2D table{{"Baum", "tree"}, {"Haus", "house", "home", "building"}, {"Katze", "cat"}};
    DeleteRowItem(table, 1, cell);
    QCOMPARE(table[1], toArray(after));
    QCOMPARE(table[0], (TStrArray{"Baum", "tree"}));
    QCOMPARE(table[2], (TStrArray{"Katze", "cat"}));
}

void tst_u_Include::brokenPreconditionStops()
{
    // Runs the broken call in a child process: it must abort, in every build.
    if (qEnvironmentVariableIsSet("LUMERIX_BREAK_PRECONDITION")) {
        TStrArray empty;
        DeleteStrItem(empty, 0);
        ::exit(0);  // not reached when the precondition is caught
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Tells the child to take the branch above; without it the child would start a child of its
    // own, and so on.
    env.insert("LUMERIX_BREAK_PRECONDITION", "1");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"brokenPreconditionStops"});
    QVERIFY(child.waitForFinished(30000));
    // The exit(0) above would count as a normal exit, so a precondition that goes unnoticed fails
    // here.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QVERIFY(child.readAllStandardError().contains("precondition broken"));
}

QTEST_GUILESS_MAIN(tst_u_Include)
#include "tst_u_Include.moc"
