/*
 * Pins down which texts StrToInt converts and which it refuses with EConvertError. The accepted
 * form is leading spaces, then either an optionally signed decimal number or an unsigned hex
 * number after $, x or 0x. The tables feed accepts() and rejects(), and a last test looks at the
 * error message itself.
 */
#include "vcl/sysutils.h"

#include <QTest>

class TestStrToInt : public QObject
{
    Q_OBJECT

private slots:
    void accepts_data();
    void accepts();
    void rejects_data();
    void rejects();
    void quotesLongTextShort();
};

void TestStrToInt::accepts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("plain digit") << QByteArray("4") << 4;
    QTest::newRow("leading space") << QByteArray(" 4") << 4;
    QTest::newRow("many leading spaces") << QByteArray("      12") << 12;
    QTest::newRow("plus sign") << QByteArray("+4") << 4;
    QTest::newRow("minus sign") << QByteArray("-7") << -7;
    QTest::newRow("leading zeros stay decimal") << QByteArray("004") << 4;
    QTest::newRow("zero seven") << QByteArray("007") << 7;
    QTest::newRow("zero") << QByteArray("0") << 0;
    QTest::newRow("minus zero") << QByteArray("-0") << 0;
    QTest::newRow("spaces then sign") << QByteArray("  -3") << -3;
    QTest::newRow("largest") << QByteArray("2147483647") << 2147483647;
    // 2147483648 does not fit an int, so the literal is a wider type; the cast is needed because
    // the value must match the column's type exactly.
    QTest::newRow("smallest") << QByteArray("-2147483648") << int(-2147483648LL);
    QTest::newRow("largest, zeros first") << QByteArray("0000000000002147483647") << 2147483647;
    QTest::newRow("dollar hex") << QByteArray("$A") << 10;
    QTest::newRow("x hex") << QByteArray("x0A") << 10;
    QTest::newRow("X hex") << QByteArray("XfF") << 255;
    QTest::newRow("0x hex") << QByteArray("0xA") << 10;
    QTest::newRow("0X hex") << QByteArray("0X1b") << 27;
    QTest::newRow("spaces then hex") << QByteArray("   $10") << 16;
    // Hex digits fill the 32 bits as they stand: 4294967295 is read as 4294967295 - 4294967296 =
    // -1.
    QTest::newRow("hex, top bit set") << QByteArray("$FFFFFFFF") << -1;
    QTest::newRow("hex, top bit only") << QByteArray("$80000000") << int(-2147483648LL);
    QTest::newRow("hex, largest positive") << QByteArray("0x7FFFFFFF") << 2147483647;
    // Seventeen digits, yet accepted: the limit is on the value, not on the number of digits.
    QTest::newRow("hex, nine leading zeros") << QByteArray("$000000000FFFFFFFF") << -1;
    QTest::newRow("hex, many leading zeros") << QByteArray("x" + QByteArray(40, '0') + "5") << 5;
}

void TestStrToInt::accepts()
{
    QFETCH(QByteArray, text);
    QFETCH(int, value);
    QCOMPARE(StrToInt(text.toStdString()), value);
}

void TestStrToInt::rejects_data()
{
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("spaces only") << QByteArray("   ");
    QTest::newRow("letters") << QByteArray("abc");
    QTest::newRow("trailing space") << QByteArray("4 ");
    QTest::newRow("decimal point") << QByteArray("3.0");
    // A sign goes with decimal numbers only, whichever hex prefix follows it.
    QTest::newRow("sign before dollar") << QByteArray("-$A");
    QTest::newRow("plus before dollar") << QByteArray("+$A");
    QTest::newRow("sign before 0x") << QByteArray("-0x5");
    // Refused in decimal although the same value is accepted as $80000000, where it sets the top
    // bit.
    QTest::newRow("one past largest") << QByteArray("2147483648");
    QTest::newRow("one past smallest") << QByteArray("-2147483649");
    QTest::newRow("forty digits") << QByteArray(40, '9');
    // This is 2 to the power 32, the first value that needs a 33rd bit.
    QTest::newRow("hex past 32 bits") << QByteArray("$100000000");
    QTest::newRow("hex, forty digits") << QByteArray("$" + QByteArray(40, 'F'));
    QTest::newRow("plus alone") << QByteArray("+");
    QTest::newRow("minus alone") << QByteArray("-");
    QTest::newRow("dollar alone") << QByteArray("$");
    QTest::newRow("x alone") << QByteArray("x");
    QTest::newRow("0x alone") << QByteArray("0x");
    QTest::newRow("two signs") << QByteArray("+-4");
    QTest::newRow("space after sign") << QByteArray("- 4");
    QTest::newRow("hex digit in decimal") << QByteArray("1A");
    QTest::newRow("not a hex digit") << QByteArray("$G");
    // The prefix counts only at the start of the number, so after another zero the x is just a
    // wrong character.
    QTest::newRow("0x after a zero") << QByteArray("00x5");
    // Spaces are skipped at the front, but other white space is not.
    QTest::newRow("leading tab") << QByteArray("\t4");
    QTest::newRow("trailing newline") << QByteArray("4\n");
    // The literal is split because \05 would be read as one octal escape. The length 3 keeps the
    // NUL and the 5; without it the text would end after the 4 and be accepted.
    QTest::newRow("embedded NUL") << QByteArray("4\0"
                                                "5",
                                                3);
    // From here on the bytes lie outside ASCII: digits of other scripts in UTF-8, then a single
    // Latin-1 byte. Only 0 to 9 count as decimal digits.
    QTest::newRow("non-ASCII digit, Arabic-Indic three") << QByteArray("\xd9\xa3");
    QTest::newRow("fullwidth digit four") << QByteArray("\xef\xbc\x94");
    QTest::newRow("Latin-1 superscript two") << QByteArray("\xb2");
}

void TestStrToInt::rejects()
{
    QFETCH(QByteArray, text);
    QVERIFY_THROWS_EXCEPTION(EConvertError, StrToInt(text.toStdString()));
}

void TestStrToInt::quotesLongTextShort()
{
    // Caught by hand rather than with QVERIFY_THROWS_EXCEPTION, because the message has to be
    // examined.
    try {
        StrToInt(String(1'000'000, '7'));
        QFAIL("a million digits converted");
    } catch (const EConvertError &e) {
        // The message must stay short however long the text is, yet still open with a quote and
        // the text's first digits.
        QCOMPARE_LT(e.Message().size(), std::size_t(200));
        QCOMPARE(e.Message().substr(0, 5), String("'7777"));
    }
}

QTEST_APPLESS_MAIN(TestStrToInt)
#include "test_sysutils.moc"
