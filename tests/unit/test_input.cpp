// What a press makes of the text in Edit1, typed or pasted: the picture of the side it reads, or
// the messages that answer it with the earlier picture kept. The hostile texts a careless user
// pastes (a megabyte of digits, control characters, other scripts, every spelling of the 32-bit
// limits) answer at once.

#include "press_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <limits>
#include <optional>

namespace {

enum class Way { Typed, Pasted };

const QStringList both {Incorrect, Smallest};

QString number(qint64 value)
{
    return QString::number(value);
}

} // namespace

Q_DECLARE_METATYPE(Way)

class TestInput : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void outcomes_data();
    void outcomes();

private:
    std::optional<PressFixture> f;
};

void TestInput::init()
{
    f.emplace();
    f->form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(f->form.Handle()));
}

void TestInput::cleanup()
{
    f.reset();
}

void TestInput::outcomes_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    // The side whose picture the press draws; 0 when the earlier picture must stay.
    QTest::addColumn<int>("side");

    // Every case is entered both ways.
    const auto add = [](const char *name, const QString &text, const QStringList &expected,
                        int side) {
        QTest::addRow("typed: %s", name) << Way::Typed << text << expected << side;
        QTest::addRow("pasted: %s", name) << Way::Pasted << text << expected << side;
    };

    add("3", "3", {}, 3);
    add("4", "4", {}, 4);
    add("5", "5", {}, 5);
    add("space then 4", " 4", {}, 4);
    add("+4", "+4", {}, 4);
    add("004", "004", {}, 4);
    add("$A", "$A", {}, 10);
    add("x0A", "x0A", {}, 10);
    add("0xA", "0xA", {}, 10);
    add("largest side", number(LargestSide), {}, LargestSide);

    add("2", "2", {Smallest}, 0);
    add("0", "0", {Smallest}, 0);
    add("-7", "-7", {Smallest}, 0);
    add("$FFFFFFFF", "$FFFFFFFF", {Smallest}, 0);

    add("empty", "", both, 0);
    add("abc", "abc", both, 0);
    add("4 then a space", "4 ", both, 0);
    add("3.0", "3.0", both, 0);
    add("-$A", "-$A", both, 0);

    add("one past the largest side", number(LargestSide + 1), {Largest}, 0);

    // Edit1 holds EditMaxLength characters and cuts a longer text there: the press reads what
    // the box holds.
    const qsizetype megabyte = 1024 * 1024;
    add("a megabyte of digits", QString(megabyte, u'7'), both, 0);
    add("a megabyte of zeros, then 4", QString(megabyte, u'0') + "4", {Smallest}, 0);
    add("a megabyte of spaces", QString(megabyte, u' '), both, 0);
    add("a megabyte of spaces, then 5", QString(megabyte, u' ') + "5", both, 0);
    add("a megabyte of hex digits", "$" + QString(megabyte, u'F'), both, 0);
    add("a full box of zeros, then 4", QString(EditMaxLength - 1, u'0') + "4", {}, 4);
    add("a full box of spaces, then 5", QString(EditMaxLength - 1, u' ') + "5", {}, 5);
    add("a full box of zeros, 4 one past it", QString(EditMaxLength, u'0') + "4", {Smallest}, 0);
    add("a full box of spaces, 5 one past it", QString(EditMaxLength, u' ') + "5", both, 0);

    add("4 then NUL", QString("4") + QChar(0), both, 0);
    add("NUL then 4", QChar(0) + QString("4"), both, 0);
    add("tab then 4", "\t4", both, 0);
    add("4 then tab", "4\t", both, 0);
    add("4 then newline", "4\n", both, 0);
    add("newline then 4", "\n4", both, 0);
    add("4 then CR LF", "4\r\n", both, 0);

    add("Arabic-Indic four", QString::fromUtf16(u"\u0664"), both, 0);
    add("fullwidth four", QString::fromUtf16(u"\uFF14"), both, 0);
    add("superscript two", QString::fromUtf16(u"\u00B2"), both, 0);
    add("Cyrillic", QString::fromUtf16(u"\u0441\u0442\u043E\u043F"), both, 0);
    add("Chinese", QString::fromUtf16(u"\u505C\u6B62"), both, 0);
    add("Latin-1 letters", QString::fromUtf16(u"\u00C4rger"), both, 0);
    add("Hebrew", QString::fromUtf16(u"\u05E2\u05E6\u05D5\u05E8"), both, 0);
    add("Arabic with a digit", QString::fromUtf16(u"\u0642\u0641 4"), both, 0);
    add("right-to-left mark, then 4", QString::fromUtf16(u"\u200F4"), both, 0);
    add("4, then left-to-right mark", QString::fromUtf16(u"4\u200E"), both, 0);
    add("an emoji", QString::fromUtf16(u"\U0001F6D1"), both, 0);

    constexpr qint64 max = std::numeric_limits<int>::max();
    constexpr qint64 min = std::numeric_limits<int>::min();
    for (const QString &spelling :
         {number(max), "+" + number(max), QString("$7FFFFFFF"), QString("x7FFFFFFF"),
          QString("X7fffffff"), QString("0x7FFFFFFF"), QString("0X7fffffff"),
          QString("$000000007FFFFFFF")})
        add(qPrintable(spelling), spelling, {Largest}, 0);
    for (const QString &spelling : {number(min), "-000" + number(-min), QString("$80000000"),
                                    QString("x80000000"), QString("0X80000000")})
        add(qPrintable(spelling), spelling, {Smallest}, 0);
    for (const QString &spelling :
         {number(max + 1), "+" + number(max + 1), number(min - 1), QString("$100000000"),
          QString("x100000000"), QString("0x100000000"), QString("99999999999999999999")})
        add(qPrintable(spelling), spelling, both, 0);
}

// Each case replaces the text of Edit1 after a successful draw of side 6, whose picture a
// rejected press keeps.
void TestInput::outcomes()
{
    QFETCH(Way, way);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QFETCH(int, side);

    f->press("6");
    const QStringList before = f->picture();
    QCOMPARE(before.size(), 16);

    auto *edit = qobject_cast<QLineEdit *>(f->form.Edit1->Handle());
    edit->setFocus();
    edit->selectAll();
    if (way == Way::Typed) {
        // What a key press or an input method does with the text it brings.
        edit->insert(text);
    } else {
        QApplication::clipboard()->setText(text);
        QTest::keySequence(edit, QKeySequence::Paste);
    }
    const QString held = text.left(EditMaxLength);
    QCOMPARE(edit->text(), held);

    QElapsedTimer answered;
    answered.start();
    f->pressButton();
    // Generous, to stay clear of a slow machine: a hang or a pass over the text per digit
    // would take far longer.
    QCOMPARE_LT(answered.elapsed(), 1000);

    QCOMPARE(f->messages, expected);
    QCOMPARE(edit->text(), held);
    QCOMPARE(f->picture(), side == 0 ? before : pictureOfSide(side));
}

QTEST_MAIN(TestInput)
#include "test_input.moc"
