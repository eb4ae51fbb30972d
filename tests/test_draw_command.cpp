/*
 * Tests what a press of the draw button does with the text in Edit1: which messages it gives and
 * which lines Memo1 then holds. A MessageRecorder collects the messages into a list, so no dialog
 * has to be answered. Most checks call the form's handler directly and compare Memo1's lines with
 * those a fresh form draws for the same side. The rest go through the button itself, or watch when
 * the memo's widget takes the new text.
 */
#include "main_form/main_form.h"
#include "tests/message_recorder.h"
#include "vcl/dialogs.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <optional>

namespace {

const QString incorrect = "Incorrect value";
const QString smallest = "Remember: The smallest side must be 3";
const QString largest = "Remember: The largest side must be 2000";

// Returns a copy, so lines kept from before a press aren't changed by it.
std::vector<String> linesOf(const TForm1 &form)
{
    return form.Memo1->Lines->Lines();
}

QPlainTextEdit *memoWidget(const TForm1 &form)
{
    return qobject_cast<QPlainTextEdit *>(form.Memo1->Handle());
}

} // namespace

// Qt Test pairs outcomes() with outcomes_data() by name, and calls init() and cleanup() around
// each row.
class TestDrawCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void outcomes_data();
    void outcomes();
    void drawsAfterARejectedPress();
    void pressOfTheButtonRunsTheCommand();
    void widgetTakesThePictureInOnePiece();
    void exceptionInAHandlerBecomesAMessage();

private:
    std::vector<String> draw(const QByteArray &text);

    std::unique_ptr<TForm1> form;
    // Declared before recorder, which fills it, so that it is destroyed after it.
    QStringList messages;
    std::optional<MessageRecorder> recorder;
};

void TestDrawCommand::init()
{
    // The recorder is in place before the form is built, and cleanup() takes them down in reverse,
    // so the form never exists without it.
    messages.clear();
    recorder.emplace(messages);
    form = std::make_unique<TForm1>(nullptr);
}

void TestDrawCommand::cleanup()
{
    form.reset();
    recorder.reset();
}

// The picture a fresh form draws for text, with no message.
std::vector<String> TestDrawCommand::draw(const QByteArray &text)
{
    // A form that has drawn nothing else serves as the reference. A comparison with it shows that
    // an earlier picture or rejected press left no trace; it doesn't prove the picture's shape.
    TForm1 reference(nullptr);
    reference.Edit1->SetText(text.toStdString());
    reference.Button1Click(reference.Button1);
    return linesOf(reference);
}

void TestDrawCommand::outcomes_data()
{
    QTest::addColumn<QByteArray>("text");
    // The messages of the second press, in the order they appear.
    QTest::addColumn<QStringList>("expected");
    // The side whose picture the press draws; 0 when the earlier picture must stay.
    QTest::addColumn<int>("side");

    QTest::newRow("3") << QByteArray("3") << QStringList() << 3;
    QTest::newRow("4") << QByteArray("4") << QStringList() << 4;
    QTest::newRow("5") << QByteArray("5") << QStringList() << 5;
    QTest::newRow("space then 4") << QByteArray(" 4") << QStringList() << 4;
    QTest::newRow("+4") << QByteArray("+4") << QStringList() << 4;
    QTest::newRow("004") << QByteArray("004") << QStringList() << 4;
    // Three ways to write a hexadecimal number, each read as 10.
    QTest::newRow("$A") << QByteArray("$A") << QStringList() << 10;
    QTest::newRow("x0A") << QByteArray("x0A") << QStringList() << 10;
    QTest::newRow("0xA") << QByteArray("0xA") << QStringList() << 10;
    QTest::newRow("largest side") << QByteArray("2000") << QStringList() << 2000;

    QTest::newRow("2") << QByteArray("2") << QStringList {smallest} << 0;
    QTest::newRow("0") << QByteArray("0") << QStringList {smallest} << 0;
    QTest::newRow("-7") << QByteArray("-7") << QStringList {smallest} << 0;
    // As a 32-bit pattern this is -1, so it counts as a number that is too small, not as bad text.
    QTest::newRow("$FFFFFFFF") << QByteArray("$FFFFFFFF") << QStringList {smallest} << 0;
    QTest::newRow("smallest integer") << QByteArray("-2147483648") << QStringList {smallest} << 0;

    // Text that can't be read as an integer gives both messages, one after the other. A trailing
    // space is refused although a leading one is accepted, and 2147483648 lands here because it is
    // one more than a 32-bit int holds.
    const QStringList both {incorrect, smallest};
    QTest::newRow("empty") << QByteArray("") << both << 0;
    QTest::newRow("abc") << QByteArray("abc") << both << 0;
    QTest::newRow("4 then a space") << QByteArray("4 ") << both << 0;
    QTest::newRow("3.0") << QByteArray("3.0") << both << 0;
    QTest::newRow("-$A") << QByteArray("-$A") << both << 0;
    QTest::newRow("2147483648") << QByteArray("2147483648") << both << 0;

    QTest::newRow("2001") << QByteArray("2001") << QStringList {largest} << 0;
    // The largest 32-bit int can still be read, so it is reported as too large and not as bad
    // text.
    QTest::newRow("2147483647") << QByteArray("2147483647") << QStringList {largest} << 0;
    QTest::newRow("$7FFFFFFF") << QByteArray("$7FFFFFFF") << QStringList {largest} << 0;
}

// Each case presses after a successful draw of side 6, whose picture a rejected press keeps.
void TestDrawCommand::outcomes()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);
    QFETCH(int, side);

    form->Edit1->SetText("6");
    form->Button1Click(form->Button1);
    const std::vector<String> before = linesOf(*form);
    // A picture of side n has 3n - 2 lines: 3 * 6 - 2 = 16. This makes sure there is a picture to
    // keep before the second press.
    QCOMPARE(int(before.size()), 16);

    form->Edit1->SetText(text.toStdString());
    form->Button1Click(form->Button1);

    QCOMPARE(messages, expected);
    // The press leaves the text as typed: "004" isn't rewritten as "4".
    QCOMPARE(QByteArray::fromStdString(form->Edit1->Text()), text);
    if (side == 0) {
        QVERIFY(linesOf(*form) == before);
    } else {
        QCOMPARE(form->Memo1->Lines->Count(), 3 * side - 2);
        QVERIFY(linesOf(*form) == draw(QByteArray::number(side)));
    }
}

// Unlike outcomes(), this starts with an empty memo, so the rejected press must leave it empty.
void TestDrawCommand::drawsAfterARejectedPress()
{
    form->Edit1->SetText("abc");
    form->Button1Click(form->Button1);
    QCOMPARE(messages, (QStringList {incorrect, smallest}));
    QCOMPARE(form->Memo1->Lines->Count(), 0);

    // The list only grows during a test, so it is emptied to see the second press's messages
    // alone.
    messages.clear();
    form->Edit1->SetText("4");
    form->Button1Click(form->Button1);
    QVERIFY(messages.isEmpty());
    QVERIFY(linesOf(*form) == draw("4"));
}

void TestDrawCommand::pressOfTheButtonRunsTheCommand()
{
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form->Handle()));
    QTest::mouseClick(qobject_cast<QPushButton *>(form->Button1->Handle()), Qt::LeftButton);
    // No text was set: the form's initial text draws side 4, and 3 * 4 - 2 = 10.
    QCOMPARE(form->Memo1->Lines->Count(), 10);

    form->Edit1->SetText("1");
    QTest::mouseClick(qobject_cast<QPushButton *>(form->Button1->Handle()), Qt::LeftButton);
    // The list wasn't cleared in between, so this also shows that the first click gave no message.
    QCOMPARE(messages, QStringList {smallest});
}

// However many rows a draw appends, the widget is set once, when control returns to the loop.
void TestDrawCommand::widgetTakesThePictureInOnePiece()
{
    QPlainTextEdit *memo = memoWidget(*form);
    form->Edit1->SetText("4");
    form->Button1Click(form->Button1);
    // Lets the first picture reach the widget, so that its change isn't counted by the spy set up
    // below.
    QCoreApplication::processEvents();

    // Measures how many textChanged signals one setPlainText() gives when it replaces this same
    // text. The memo's count is compared with that, so the test doesn't depend on Qt sending
    // exactly one.
    QPlainTextEdit baseline;
    baseline.setPlainText(memo->toPlainText());
    QSignalSpy baselineChanges(&baseline, &QPlainTextEdit::textChanged);
    baseline.setPlainText("new text");

    QSignalSpy changes(memo, &QPlainTextEdit::textChanged);
    form->Edit1->SetText("50");
    form->Button1Click(form->Button1);
    // Nothing may reach the widget during the press itself; the change comes with the event
    // processing that follows.
    QCOMPARE(changes.count(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(changes.count(), baselineChanges.count());

    QStringList rows;
    for (const String &line : linesOf(*form))
        rows << QString::fromStdString(line);
    QCOMPARE(memo->toPlainText(), rows.join(u'\n'));
    // One text block a line: 3 * 50 - 2 = 148.
    QCOMPARE(memo->blockCount(), 148);
}

void TestDrawCommand::exceptionInAHandlerBecomesAMessage()
{
    // Replaces the form's own handler. Click() is used below because a direct call of
    // Button1Click() would bypass OnClick. The exception must not leave Click(), and its text must
    // arrive as the message.
    form->Button1->OnClick = [](TObject *) { throw Exception("went wrong"); };
    form->Button1->Click();
    QCOMPARE(messages, QStringList {"went wrong"});
}

QTEST_MAIN(TestDrawCommand)
#include "test_draw_command.moc"
