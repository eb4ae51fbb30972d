// Long use of one window: thousands of small draws, tens of large ones and rejected presses
// between them leave the resident memory where the first rounds put it.

#include "main_form/main_form.h"
#include "measure/process_status.h"
#include "message_recorder.h"

#include <QCoreApplication>
#include <QTest>

#include <string>

class TestLongUse : public QObject
{
    Q_OBJECT

private slots:
    void memoryStaysFlat();
};

void TestLongUse::memoryStaysFlat()
{
    QStringList messages;
    const MessageRecorder recorder(messages);
    TForm1 form(nullptr);
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(form.Handle()));

    const auto press = [&form](const String &text) {
        form.Edit1->SetText(text);
        form.Button1->Click();
        QCoreApplication::processEvents();
    };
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

    QCOMPARE(messages.size(), 5 * 5 * 4);
    // The last press of a round draws side 2000; the rejected ones after it keep it.
    QCOMPARE(form.Memo1->Lines->Count(), 3 * 2000 - 2);
    // Some slack for the allocator's own bookkeeping; a picture's worth of leak is megabytes.
    QVERIFY2(afterLast - afterFirst < 4 * 1024,
             qPrintable(QString("grew by %1 KiB").arg(afterLast - afterFirst)));
}

QTEST_MAIN(TestLongUse)
#include "test_long_use.moc"
