// Long use of one window: thousands of small draws, tens of large ones and rejected presses
// between them leave the resident memory where the first rounds put it; and once the window
// has rested, it holds the picture it shows and not the larger ones it showed before.

#include "main_form/main_form.h"
#include "measure/process_status.h"
#include "press_fixture.h"
#include "vcl/memory/freed_memory.h"

#include <QCoreApplication>
#include <QList>
#include <QTest>

#include <string>

class TestLongUse : public QObject
{
    Q_OBJECT

private slots:
    void memoryStaysFlat();
    void memoryAtRestFollowsThePictureShown_data();
    void memoryAtRestFollowsThePictureShown();
};

namespace {

// A press, and the window catching up with it as it does before the user's next.
void pressAndShow(PressFixture &f, const String &text)
{
    f.press(text);
    QCoreApplication::processEvents();
}

// Until the memory kept after a draw has been given back.
void rest()
{
    QTRY_VERIFY_WITH_TIMEOUT(!vcl::freedMemoryReturnPending(), 10'000);
}

} // namespace

void TestLongUse::memoryStaysFlat()
{
    PressFixture f;
    f.form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.Handle()));

    const auto press = [&f](const String &text) { pressAndShow(f, text); };
    // One round: 500 small draws, five large ones up to side 2000, and rejected presses of
    // each kind after each large one.
    const auto round = [&] {
        for (int i = 0; i < 500; ++i) {
            press(std::to_string(i % 97 + 3));
            if (i % 100 == 99) {
                press(std::to_string(1200 + i / 100 * 200));
                press("abc");
                press("1");
                press("99999");
            }
        }
    };

    round();
    const long afterFirst = measure::residentKiB();
    for (int i = 0; i < 4; ++i)
        round();
    const long afterLast = measure::residentKiB();
    qInfo("resident memory: %ld KiB after the first round, %ld KiB after five", afterFirst,
          afterLast);

    QCOMPARE(f.messages.size(), 5 * 5 * 4);
    // The last press of a round draws side 2000; the rejected ones after it keep it.
    QCOMPARE(f.form.Memo1->Lines()->Count(), 3 * 2000 - 2);
    // Some slack for the allocator's own bookkeeping; a picture's worth of leak is megabytes.
    QVERIFY2(afterLast - afterFirst < 4 * 1024,
             qPrintable(QString("grew by %1 KiB").arg(afterLast - afterFirst)));
}

void TestLongUse::memoryAtRestFollowsThePictureShown_data()
{
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<int>("last");
    QTest::newRow("4 after 2000") << QList<int> {2000} << 4;
    QTest::newRow("4 after 2000 twice") << QList<int> {2000, 2000} << 4;
    QTest::newRow("2000 after 2000") << QList<int> {2000} << 2000;
    QTest::newRow("100 after 2000 and 1000") << QList<int> {2000, 1000} << 100;
}

void TestLongUse::memoryAtRestFollowsThePictureShown()
{
    QFETCH(QList<int>, before);
    QFETCH(int, last);
    PressFixture f;
    f.form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.Handle()));

    // What the last picture alone holds, with nothing freed kept, as a fresh window would.
    pressAndShow(f, std::to_string(last));
    rest();
    vcl::returnFreedMemory();
    const long alone = measure::residentKiB();

    for (int side : before)
        pressAndShow(f, std::to_string(side));
    pressAndShow(f, std::to_string(last));
    rest();
    const long afterAll = measure::residentKiB();
    qInfo("resident memory: %ld KiB with side %d alone, %ld KiB after the larger ones", alone, last,
          afterAll);
    QCOMPARE(f.form.Memo1->Lines()->Count(), 3 * last - 2);
    // The smallest picture let go of here is 9 MB.
    QVERIFY2(afterAll - alone < 2 * 1024,
             qPrintable(QString("holds %1 KiB more").arg(afterAll - alone)));
}

QTEST_MAIN(TestLongUse)
#include "test_long_use.moc"
