// Whatever a user pastes into Edit1, the press answers at once with the right outcome, and a
// rejected press keeps the picture on screen.

#include "main_form/main_form.h"
#include "tests/message_recorder.h"
#include "vcl/dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <optional>

namespace {

// Puts one string per data row through the clipboard into Edit1 of a new TForm1, presses Button1
// and checks the messages, the time taken, the field's text and Memo1's lines. init() and
// cleanup() run around each row, so neither a form nor a message is carried over to the next. A
// row states its outcome as the messages expected and the side drawn.
const QString incorrect = "Incorrect value";
const QString smallest = "Remember: The smallest side must be 3";
const QString largest = "Remember: The largest side must be 2000";
// The order counts, as the lists are compared element by element: the conversion's message comes
// first, then the one about the smallest side.
const QStringList both {incorrect, smallest};

} // namespace

class TestBadInput : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pasted_data();
    void pasted();

private:
    std::unique_ptr<TForm1> form;
    QStringList messages;
    std::optional<MessageRecorder> recorder;
};

// The recorder is in place before the form exists, so a message shown while the form is built or
// first shown would be recorded too.
void TestBadInput::init()
{
    messages.clear();
    recorder.emplace(messages);
    form = std::make_unique<TForm1>(nullptr);
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form->Handle()));
}

// Takes things down in the reverse order of init(), so the recorder outlives the form.
void TestBadInput::cleanup()
{
    form.reset();
    recorder.reset();
}

void TestBadInput::pasted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    // The side whose picture the press draws; 0 when the earlier picture must stay.
    QTest::addColumn<int>("side");

    const qsizetype megabyte = 1024 * 1024;
    QTest::newRow("a megabyte of digits") << QString(megabyte, u'7') << both << 0;
    // Leading zeros must not count towards overflow: the value is 4 however many precede it.
    QTest::newRow("a megabyte of zeros, then 4")
        << QString(megabyte, u'0') + "4" << QStringList() << 4;
    QTest::newRow("a megabyte of spaces") << QString(megabyte, u' ') << both << 0;
    QTest::newRow("a megabyte of spaces, then 5")
        << QString(megabyte, u' ') + "5" << QStringList() << 5;
    QTest::newRow("a megabyte of hex digits") << "$" + QString(megabyte, u'F') << both << 0;

    // The NUL is added as a QChar because a C string literal would end at it; the text is two
    // characters long.
    QTest::newRow("4 then NUL") << QString("4") + QChar(0) << both << 0;
    QTest::newRow("NUL then 4") << QChar(0) + QString("4") << both << 0;
    QTest::newRow("tab then 4") << "\t4" << both << 0;
    QTest::newRow("4 then tab") << "4\t" << both << 0;
    QTest::newRow("4 then newline") << "4\n" << both << 0;
    QTest::newRow("newline then 4") << "\n4" << both << 0;
    QTest::newRow("4 then CR LF") << "4\r\n" << both << 0;

    // Unicode counts this character as a decimal digit, yet the press must take only ASCII ones.
    QTest::newRow("Arabic-Indic four") << QString::fromUtf16(u"\u0664") << both << 0;
    QTest::newRow("fullwidth four") << QString::fromUtf16(u"\uFF14") << both << 0;
    QTest::newRow("superscript two") << QString::fromUtf16(u"\u00B2") << both << 0;
    QTest::newRow("Cyrillic") << QString::fromUtf16(u"\u0441\u0442\u043E\u043F") << both << 0;
    QTest::newRow("Chinese") << QString::fromUtf16(u"\u505C\u6B62") << both << 0;
    QTest::newRow("Latin-1 letters") << QString::fromUtf16(u"\u00C4rger") << both << 0;
    QTest::newRow("Hebrew") << QString::fromUtf16(u"\u05E2\u05E6\u05D5\u05E8") << both << 0;
    QTest::newRow("Arabic with a digit") << QString::fromUtf16(u"\u0642\u0641 4") << both << 0;
    QTest::newRow("right-to-left mark, then 4") << QString::fromUtf16(u"\u200F4") << both << 0;
    QTest::newRow("4, then left-to-right mark") << QString::fromUtf16(u"4\u200E") << both << 0;
    QTest::newRow("an emoji") << QString::fromUtf16(u"\U0001F6D1") << both << 0;

    // The largest 32-bit signed value, 2^31 - 1, still converts, so only the upper limit is
    // reported.
    for (const char *spelling : {"2147483647", "+2147483647", "$7FFFFFFF", "x7FFFFFFF", "X7fffffff",
                                 "0x7FFFFFFF", "0X7fffffff", "$000000007FFFFFFF"})
        QTest::newRow(spelling) << QString(spelling) << QStringList {largest} << 0;
    // Eight hex digits are taken as a 32-bit pattern: $80000000 is -2147483648 and $FFFFFFFF is
    // -1, both below the smallest side.
    for (const char *spelling :
         {"-2147483648", "-0002147483648", "$80000000", "x80000000", "0X80000000", "$FFFFFFFF"})
        QTest::newRow(spelling) << QString(spelling) << QStringList {smallest} << 0;
    // One step outside the 32-bit range, or a ninth significant hex digit, and the conversion
    // itself fails.
    for (const char *spelling : {"2147483648", "+2147483648", "-2147483649", "$100000000",
                                 "x100000000", "0x100000000", "99999999999999999999"})
        QTest::newRow(spelling) << QString(spelling) << both << 0;
}

// Each case is pasted over the text of Edit1 after a successful draw of side 6.
void TestBadInput::pasted()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QFETCH(int, side);

    // This press must show no message, since messages is not cleared before the comparison below.
    form->Edit1->SetText("6");
    form->Button1Click(form->Button1);
    const std::vector<String> before = form->Memo1->Lines->Lines();

    auto *edit = qobject_cast<QLineEdit *>(form->Edit1->Handle());
    QApplication::clipboard()->setText(text);
    edit->setFocus();
    // With the 6 selected, the paste replaces it instead of joining it.
    edit->selectAll();
    edit->paste();
    // Had the field shortened or filtered the paste, the row would be testing another text.
    QCOMPARE(edit->text(), text);

    QElapsedTimer answered;
    answered.start();
    form->Button1Click(form->Button1);
    // Generous, to stay clear of a slow machine: a hang or a pass over the text per digit
    // would take far longer.
    QVERIFY2(answered.elapsed() < 1000, qPrintable(QString::number(answered.elapsed())));

    QCOMPARE(messages, expected);
    QCOMPARE(edit->text(), text);
    if (side == 0) {
        QVERIFY(form->Memo1->Lines->Lines() == before);
    } else {
        // Side 4 gives 10 lines, against 16 for the earlier side 6, so a picture added to the old
        // one would show.
        QCOMPARE(form->Memo1->Lines->Count(), 3 * side - 2);
        TStrings reference;
        TForm1::DrawSign(reference, side);
        QVERIFY(form->Memo1->Lines->Lines() == reference.Lines());
    }
}

QTEST_MAIN(TestBadInput)
#include "test_bad_input.moc"
