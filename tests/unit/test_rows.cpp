/*
 * Checks the octagon picture at two levels: single rows, and the picture as a whole. The row tests
 * call MakeEdgeLine and InsertStop directly, while workedExamples and octagonShape press a side
 * length through the fixture, then read back the rows and the messages. A test with a _data
 * partner runs once for each named row of its table. init() and cleanup() run around each of those
 * runs, so a picture or message left by one never reaches the next.
 */
#include "failed_at.h"
#include "press_fixture.h"

#include <QTest>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The worked examples show spaces as dots.
QStringList dotted(std::initializer_list<const char *> rows)
{
    QStringList result;
    for (const char *row : rows)
        result << QString::fromLatin1(row).replace(u'.', u' ');
    return result;
}

} // namespace

class TestRows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void edgeLine_data();
    void edgeLine();
    void insertStop_data();
    void insertStop();
    void insertStopKeepsTheInputRow();
    void insertStopKeepsLongRows_data();
    void insertStopKeepsLongRows();

    void workedExamples_data();
    void workedExamples();
    void octagonShape_data();
    void octagonShape();

private:
    // Held in an optional because the test object lives through the whole run, while the fixture
    // has to be built and destroyed around each test.
    std::optional<PressFixture> f;
};

void TestRows::init()
{
    f.emplace();
}

void TestRows::cleanup()
{
    f.reset();
}

void TestRows::edgeLine_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("row");
    // A row has 3n - 2 columns: n asterisks with n - 1 spaces on either side, so side 3 gives 2 +
    // 3 + 2 = 7.
    QTest::newRow("side 3") << 3 << "  ***  ";
    QTest::newRow("side 4") << 4 << "   ****   ";
    QTest::newRow("side 5") << 5 << "    *****    ";
}

void TestRows::edgeLine()
{
    QFETCH(int, n);
    QFETCH(QString, row);
    QCOMPARE(QString::fromStdString(TForm1::MakeEdgeLine(n)), row);
}

void TestRows::insertStop_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QByteArray>("result");
    // A row no longer than the word is replaced by it entirely, so lengths 0 to 4 give the same
    // result.
    QTest::newRow("empty row") << QByteArray("") << QByteArray("STOP");
    QTest::newRow("length 1") << QByteArray("a") << QByteArray("STOP");
    QTest::newRow("length 2") << QByteArray("ab") << QByteArray("STOP");
    QTest::newRow("length 3") << QByteArray("abc") << QByteArray("STOP");
    QTest::newRow("length 4") << QByteArray("abcd") << QByteArray("STOP");
    // The word starts at length / 2 - 2, rounded down: column 0 for length 5, column 1 for length
    // 7. An odd row therefore keeps one more character after the word than before it.
    QTest::newRow("length 5 keeps its fifth") << QByteArray("abcde") << QByteArray("STOPe");
    QTest::newRow("length 6") << QByteArray("abcdef") << QByteArray("aSTOPf");
    QTest::newRow("length 7, side 3") << QByteArray("*     *") << QByteArray("*STOP *");
    QTest::newRow("length 8") << QByteArray("abcdefgh") << QByteArray("abSTOPgh");
    QTest::newRow("side 4") << QByteArray("*        *") << QByteArray("*  STOP  *");
    QTest::newRow("side 5") << QByteArray("*           *") << QByteArray("*   STOP    *");
    QTest::newRow("side 6") << QByteArray("*              *") << QByteArray("*     STOP     *");
    QTest::newRow("asterisks overwritten") << QByteArray("********") << QByteArray("**STOP**");
}

void TestRows::insertStop()
{
    QFETCH(QByteArray, row);
    QFETCH(QByteArray, result);
    QCOMPARE(QByteArray::fromStdString(TForm1::InsertStop(row.toStdString())), result);
}

void TestRows::insertStopKeepsTheInputRow()
{
    const String row = "*        *";
    const String copy = row;
    // The result is not looked at; what counts is that the row still equals the copy taken before
    // the call.
    TForm1::InsertStop(row);
    QCOMPARE(row, copy);
}

void TestRows::insertStopKeepsLongRows_data()
{
    QTest::addColumn<int>("length");
    // Sides 1366 and 1367 give 3n - 2 = 4096 and 4099, so the first two rows lie at and just past
    // 4096 columns.
    QTest::newRow("side 1366, 4096 columns") << 4096;
    QTest::newRow("side 1367, 4099 columns") << 4099;
    QTest::newRow("side 2000, 5998 columns") << 5998;
    QTest::newRow("a million columns") << 1'000'000;
}

void TestRows::insertStopKeepsLongRows()
{
    QFETCH(int, length);
    String row(length, ' ');
    row.front() = row.back() = '*';
    const String result = TForm1::InsertStop(row);
    QCOMPARE(int(result.size()), length);
    // 4096 gives column 2046 and 4099 gives 2047. The length must be at least 4, or the negative
    // difference would become a huge unsigned offset.
    const std::size_t word = length / 2 - 2;
    QCOMPARE(result.substr(word, 4), String("STOP"));
    // Only the four middle characters change.
    QCOMPARE(result.substr(0, word), row.substr(0, word));
    QCOMPARE(result.substr(word + 4), row.substr(word + 4));
}

void TestRows::workedExamples_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("side 3") << QByteArray("3")
                            << dotted({"..***..", ".*...*.", "*.....*", "*STOP.*", "*.....*",
                                       ".*...*.", "..***.."});
    QTest::newRow("side 4") << QByteArray("4")
                            << dotted({"...****...", "..*....*..", ".*......*.", "*........*",
                                       "*........*", "*..STOP..*", "*........*", ".*......*.",
                                       "..*....*..", "...****..."});
}

void TestRows::workedExamples()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, rows);
    f->press(text.toStdString());
    QCOMPARE(f->picture(), rows);
    // Drawing a picture must not bring up a message as well.
    QCOMPARE(f->messages, QStringList());
}

void TestRows::octagonShape_data()
{
    QTest::addColumn<int>("n");
    // Odd sides give an odd size with a single middle row, even sides an even size with two, so
    // both cases of the rounding below are covered.
    for (int n : {3, 4, 5, 10, 1366, 1367, 2000})
        QTest::addRow("side %d", n) << n;
}

// The picture as a whole: a square of 3n - 2, symmetric both ways but for the word, and an
// outline of eight sides of n asterisks each, corners shared.
void TestRows::octagonShape()
{
    QFETCH(int, n);
    f->press(std::to_string(n));
    QCOMPARE(f->messages, QStringList());

    const TStrings *lines = f->form.Memo1->Lines();
    const int size = 3 * n - 2;
    // A failed QCOMPARE leaves the test, so the loop below never asks for a row past the end.
    QCOMPARE(lines->Count(), size);

    // With an even size this is the lower of the two middle rows: size 10 puts the word in row 5,
    // counted from 0.
    const int middle = size / 2;
    // Copies of the memo's lines, so that the word can be blanked out without changing the form.
    std::vector<String> rows;
    for (int r = 0; r < size; ++r) {
        const FailedAt at(QStringLiteral("row %1").arg(r));
        rows.push_back(lines->Get(r));
        QCOMPARE(int(rows.back().size()), size);
    }
    const std::size_t word = size / 2 - 2;
    QCOMPARE(rows[middle].substr(word, 4), String("STOP"));
    // The word is seldom its own mirror image: at size 7 it covers columns 1 to 4, whose mirror is
    // 2 to 5. Blanked, the middle row can go through the same checks as the others.
    rows[middle].replace(word, 4, 4, ' ');

    long asterisks = 0;
    for (int r = 0; r < size; ++r) {
        const FailedAt at(QStringLiteral("row %1").arg(r));
        const String &row = rows[r];
        QCOMPARE(row.find_first_not_of(" *"), String::npos);
        QCOMPARE(String(row.rbegin(), row.rend()), row);
        QCOMPARE(row, rows[size - 1 - r]);
        asterisks += std::ranges::count(row, '*');
    }
    // Eight sides of n asterisks share eight corners, which leaves 8n - 8, or 16 for side 3.
    // Together with the positions checked below, this total rules out stray asterisks inside or
    // outside the outline.
    QCOMPARE(asterisks, 8L * (n - 1));

    // With both mirrors checked, the top edge, the left side and the upper left slant stand
    // for all eight sides.
    for (int k = 0; k < n; ++k)
        for (const auto &[r, c] : {std::pair {0, n - 1 + k}, {n - 1 + k, 0}, {k, n - 1 - k}})
            QVERIFY2(rows[r][c] == '*',
                     qPrintable(QStringLiteral("no asterisk at row %1, column %2").arg(r).arg(c)));
}

QTEST_MAIN(TestRows)
#include "test_rows.moc"
