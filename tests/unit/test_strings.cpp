/*
 * Tests the line list and component ownership without an application object, since neither needs
 * Qt. The list tests go through adding, replacing, clearing and bad indexes. The ownership test
 * has objects log their ids as they are destroyed and compares the order.
 */
#include "vcl/classes.h"

#include <QTest>

class TestStrings : public QObject
{
    Q_OBJECT

private slots:
    void keepsLinesInOrder();
    void indexOutOfRangeThrows_data();
    void indexOutOfRangeThrows();
    void ownerDestroysItsComponents();
};

void TestStrings::keepsLinesInOrder()
{
    TStrings lines;
    QCOMPARE(lines.Add("first"), 0);
    // The length is given because a String made from the bare literal would end at the NUL, after
    // four characters.
    QCOMPARE(lines.Add(String("with\0nul", 8)), 1);
    QCOMPARE(lines.Add(String(5000, '*')), 2);
    QCOMPARE(lines.Count(), 3);
    QCOMPARE(lines.Get(1), String("with\0nul", 8));
    QCOMPARE(lines.Get(2).size(), 5000u);

    lines.Put(0, "replaced");
    QCOMPARE(lines.Get(0), String("replaced"));
    QCOMPARE(lines.Count(), 3);

    lines.Clear();
    QCOMPARE(lines.Count(), 0);
}

void TestStrings::indexOutOfRangeThrows_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("negative") << -1;
    QTest::newRow("one past the end") << 2;
    QTest::newRow("far past the end") << 1'000'000;
}

void TestStrings::indexOutOfRangeThrows()
{
    QFETCH(int, index);
    TStrings lines;
    lines.Add("a");
    lines.Add("b");
    QVERIFY_THROWS_EXCEPTION(EStringListError, lines.Get(index));
    // Put checks the index before it changes anything, so both lines must still be there
    // afterwards.
    QVERIFY_THROWS_EXCEPTION(EStringListError, lines.Put(index, "c"));
    QCOMPARE(lines.Count(), 2);
    QCOMPARE(lines.Get(1), String("b"));
}

namespace {
struct Tracked : TComponent
{
    Tracked(TComponent *owner, std::vector<int> &log, int id) : TComponent(owner), log(log), id(id)
    {
    }
    // This body runs before the base destructor frees the owned components, so an owner's id is
    // logged ahead of theirs.
    ~Tracked() override { log.push_back(id); }
    std::vector<int> &log;
    int id;
};
} // namespace

void TestStrings::ownerDestroysItsComponents()
{
    // Declared outside the block because the destructors still write to it when the block ends.
    std::vector<int> destroyed;
    {
        Tracked owner(nullptr, destroyed, 0);
        new Tracked(&owner, destroyed, 1);
        auto *second = new Tracked(&owner, destroyed, 2);
        new Tracked(second, destroyed, 3);
        auto *early = new Tracked(&owner, destroyed, 4);
        delete early; // leaves its owner, which must not destroy it again
        QCOMPARE(destroyed, std::vector<int> {4});
    }
    // Each destructor runs, then its components go, last created first.
    QCOMPARE(destroyed, (std::vector<int> {4, 0, 2, 3, 1}));
}

QTEST_APPLESS_MAIN(TestStrings)
#include "test_strings.moc"
