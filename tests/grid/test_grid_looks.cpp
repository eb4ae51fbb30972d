// The grid looks as the plain text box it replaced looks: the same pixels for every side, line
// shape, scroll place, focus and palette group.

#include "failed_at.h"
#include "grid_harness.h"
#include "main_form/main_form.h"
#include "vcl/grid/layout.h"

#include <QTest>

#include <array>
#include <map>
#include <memory>
#include <optional>

using vcl::GridPosition;
using vcl::TextGrid;

// The margin the plain text box keeps around its text, and the grid with it.
constexpr int Margin = vcl::GridLayout::Margin;

// Paints the grid and the reference text box with the same lines, selection, palette and scroll
// place, and compares the shots pixel by pixel. Scroll bars are compared before the shots, because
// a different range would put the two views at different places. Most tests build a local pair,
// while looksAsBefore gets its pair from pairFor, which keeps it in the class between rows. init,
// which Qt Test runs before each row of each test, drops that kept pair once another test begins.
class TestGridLooks : public GridTestCase
{
    Q_OBJECT

private slots:
    void init();

    void looksAsBefore_data();
    void looksAsBefore();
    void otherLinesLookAsBefore_data();
    void otherLinesLookAsBefore();
    void centredOnlyWhenTheWidestRowFits_data();
    void centredOnlyWhenTheWidestRowFits();
    void coloursAsBefore_data();
    void coloursAsBefore();

private:
    // The pair of a row of looksAsBefore: made anew for each, but for the largest side, whose
    // reference takes seconds to measure and lay out its lines. That pair is made once for the
    // rows of its side, left to right all, and put back at the top for each.
    Pair &pairFor(int side, bool rightToLeft);

    // Null until pairFor first makes one, and again after init has dropped it.
    std::unique_ptr<Pair> pair;
    // Means something only while there is a pair: init drops the pair but leaves this as it was,
    // so pairFor has to test the pair first.
    int pairSide = 0;
};

// The pair of the rows before is gone by the next function.
void TestGridLooks::init()
{
    // The view makes this a comparison of the text; two plain char pointers would be compared by
    // address.
    if (QTest::currentTestFunction() != QByteArrayView("looksAsBefore"))
        pair.reset();
}

// The reference returned holds until the next call or until init drops the pair. A right-to-left
// row always gets a new pair, even for the largest side.
Pair &TestGridLooks::pairFor(int side, bool rightToLeft)
{
    if (pair && side == LargestSide && pairSide == LargestSide && !rightToLeft) {
        // A scrolled row before this one left the bars halfway, and an unscrolled row would
        // otherwise start from there.
        pair->scrollBoth([](const QScrollBar &) { return 0; });
        pair->settle();
        return *pair;
    }
    // The pair before goes first: two of the largest side would take twice the memory.
    pair.reset();
    pair = std::make_unique<Pair>(memoLook(), picture(side));
    pairSide = side;
    return *pair;
}

void TestGridLooks::looksAsBefore_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("scrolled");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("rightToLeft");
    // Laid out left to right when shown, then turned.
    QTest::addColumn<bool>("turned");
    // Eight sides, scrolled or not, focused or not, make 32 rows left to right. Sides 10 and 100
    // add 8 right to left, and the two turned rows below bring it to 42.
    for (int side : {3, 4, 10, 17, 18, 40, 100, 2000})
        for (bool scrolled : {false, true})
            for (bool focused : {false, true})
                // Right to left on a picture that fits and on one wider than the box.
                for (bool rightToLeft : {false, true})
                    if (!rightToLeft || side == 10 || side == 100)
                        QTest::addRow("side %d%s%s%s", side, scrolled ? ", scrolled" : "",
                                      focused ? ", focused" : "", directionName(rightToLeft))
                            << side << scrolled << focused << rightToLeft << false;
    // These rows count as right to left too, so pairFor makes a new pair for them and the turn
    // can't reach a later row's pair.
    for (bool scrolled : {false, true})
        QTest::addRow("side 100%s, turned right to left", scrolled ? ", scrolled" : "")
            << 100 << scrolled << false << true << true;
}

void TestGridLooks::looksAsBefore()
{
    QFETCH(int, side);
    QFETCH(bool, scrolled);
    QFETCH(bool, focused);
    QFETCH(bool, rightToLeft);
    QFETCH(bool, turned);
    // A turned row starts left to right, so that its pair is built and shown that way first.
    const LaidOut direction(rightToLeft && !turned);
    Pair &pair = pairFor(side, rightToLeft);
    // Filled only once the pair is shown and scrolled. Being declared after direction it is
    // destroyed before it, so the two are undone in reverse order.
    std::optional<LaidOut> turnedDirection;
    if (turned) {
        // Scrolled a third of the way before, to show another part after.
        pair.scrollBoth([](const QScrollBar &bar) { return bar.maximum() / 3; });
        pair.settle();
        turnedDirection.emplace(true);
    }
    // The ranges are checked first because halfway is worked out from each bar's own range: only
    // with equal ranges do both views stop at the same place.
    const auto bars = barsOf(pair.grid), referenceBars = barsOf(pair.reference);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        QCOMPARE(barValue(bars[i], "maximum", bars[i]->maximum()),
                 barValue(referenceBars[i], "maximum", referenceBars[i]->maximum()));
        QCOMPARE(barValue(bars[i], "page step", bars[i]->pageStep()),
                 barValue(referenceBars[i], "page step", referenceBars[i]->pageStep()));
        if (scrolled) {
            bars[i]->setValue(halfway(*bars[i]));
            referenceBars[i]->setValue(halfway(*referenceBars[i]));
        }
    }
    pair.settle();
    compareViews(pair);
    compareShots(pair, focused);
}

void TestGridLooks::otherLinesLookAsBefore_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("centre");
    QTest::addColumn<int>("selectFrom");
    QTest::addColumn<int>("selectTo");
    QTest::addColumn<bool>("scrolled");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("rightToLeft");
    // The offsets count through the whole text, each line break as one, and equal offsets mean no
    // selection. A case that doesn't name a direction is left to right.
    struct Case
    {
        const char *name;
        QStringList rows;
        bool centre;
        int from, to;
        bool rightToLeft = false;
    };
    // Row 0 fills offsets 0 to 199, "short" starts at 201, the empty row is at 207 and the dashes
    // start at 208. A selection from 150 to 260 thus runs from inside the first row to column 52
    // of the last.
    const QStringList wide {QString(200, u'x'), "short", "", QString(150, u'-')};
    const Case cases[] = {
        {"unequal rows, centred", Unequal, true, 0, 0},
        {"unequal rows, from the left", Unequal, false, 0, 0},
        {"empty rows only", {"", "", ""}, true, 0, 0},
        {"one empty row", {""}, true, 0, 0},
        {"no rows", {}, true, 0, 0},
        {"many unequal rows", manyUnequalRows(), true, 0, 0},
        {"rows wider than the box", wide, true, 0, 0},
        {"a selection inside a row", Unequal, true, 8, 20},
        {"a selection over rows and line breaks", Unequal, true, 1, 40},
        {"a selection of empty rows", {"", "", ""}, true, 0, 2},
        {"a selection from the left", Unequal, false, 3, 36},
        {"a selection past a wide row", wide, true, 150, 260},
        {"a selection over many rows", manyUnequalRows(), true, 30, 500},
        {"unequal rows, centred", Unequal, true, 0, 0, true},
        {"unequal rows, from the left", Unequal, false, 0, 0, true},
        {"rows wider than the box", wide, true, 0, 0, true},
        {"a selection past a wide row", wide, true, 150, 260, true},
        {"a selection from the left", Unequal, false, 3, 36, true},
    };
    // The 18 cases, scrolled or not and focused or not, make 72 rows. Some cases share a name and
    // differ only in direction, which directionName adds.
    for (const Case &c : cases)
        for (bool scrolled : {false, true})
            for (bool focused : {false, true})
                QTest::addRow("%s%s%s%s", c.name, scrolled ? ", scrolled" : "",
                              focused ? ", focused" : "", directionName(c.rightToLeft))
                    << c.rows << c.centre << c.from << c.to << scrolled << focused << c.rightToLeft;
}

void TestGridLooks::otherLinesLookAsBefore()
{
    QFETCH(QStringList, rows);
    QFETCH(bool, centre);
    QFETCH(int, selectFrom);
    QFETCH(int, selectTo);
    QFETCH(bool, scrolled);
    QFETCH(bool, focused);
    QFETCH(bool, rightToLeft);
    const LaidOut direction(rightToLeft);
    Pair pair(memoLook(), linesOf(rows), centre);
    // The grid takes rows and columns and the reference takes offsets, so the grid's are worked
    // out from the same two numbers. The selected text is compared at once, so that a wrong
    // selection is reported as text and not as a difference in pixels.
    if (selectFrom != selectTo) {
        pair.grid->setSelection(pair.grid->content().positionOf(selectFrom),
                                pair.grid->content().positionOf(selectTo));
        selectInReference(*pair.reference, selectFrom, selectTo);
        QCOMPARE(qt(pair.grid->selectedText()), selectedInReference(*pair.reference));
    }
    pair.settle();
    // Compared before scrolling, since halfway depends on each bar's range.
    compareBars(pair.grid, pair.reference);
    if (scrolled)
        pair.scrollBoth(halfway);
    pair.settle();
    compareViews(pair);
    compareShots(pair, focused);
}

// The widest row just fits, fills the box to the last pixel, or is one character too wide.
void TestGridLooks::centredOnlyWhenTheWidestRowFits_data()
{
    QTest::addColumn<int>("extra");
    QTest::addColumn<bool>("centred");
    QTest::newRow("one character to spare") << -1 << true;
    QTest::newRow("fits exactly") << 0 << true;
    QTest::newRow("one character too wide") << 1 << false;
}

void TestGridLooks::centredOnlyWhenTheWidestRowFits()
{
    QFETCH(int, extra);
    QFETCH(bool, centred);
    // Starts without lines, because the width that fits is known only once the box has its font
    // and its viewport.
    Pair pair(memoLook(), {});
    const qreal cell = QFontMetricsF(pair.grid->font()).horizontalAdvance(u'0');
    // Rounded down to whole characters: a viewport of 408 with margins of 4 and a cell of 7 leaves
    // 400 / 7 = 57.1, so 57 fit and the three rows try 56, 57 and 58.
    const int fit = int((pair.grid->viewport()->width() - 2 * Margin) / cell);
    pair.lines = linesOf({QString(fit + extra, u'*'), "**"});
    // The grid is only told that its lines changed, while the reference is handed the new ones, so
    // pair.lines has to be set before both calls.
    pair.grid->linesChanged();
    pair.reference->setLines(pair.lines);
    pair.settle();
    pair.showAsGrid();
    // The short second row tells whether the text is centred, as the widest row starts near the
    // margin either way. Beside 57 characters its two start 27.5 cells in; when the widest row is
    // too long they start at the margin.
    QCOMPARE(pair.grid->cellRect({1, 0}).left() > Margin, centred);
    compareBars(pair.grid, pair.reference);
    compareShots(pair, false);
}

void TestGridLooks::coloursAsBefore_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("focused") << "focused";
    QTest::newRow("focus elsewhere") << "focus elsewhere";
    QTest::newRow("another window active") << "another window active";
    QTest::newRow("disabled") << "disabled";
}

void TestGridLooks::coloursAsBefore()
{
    QFETCH(QString, state);
    // Each group in colours of its own, so that a colour from the wrong group shows.
    QPalette palette = memoLook().palette();
    // The four colours are base, text, highlight and highlighted text, in the order the loop below
    // sets them.
    const std::map<QPalette::ColorGroup, std::array<QColor, 4>> colours {
        {QPalette::Active,
         {QColor(0xfffff0), QColor(0x102030), QColor(0x3050c0), QColor(0xf0f0a0)}},
        {QPalette::Inactive,
         {QColor(0xf0fff0), QColor(0x402010), QColor(0xa0a0a0), QColor(0x202060)}},
        {QPalette::Disabled,
         {QColor(0xe0e0e0), QColor(0x808080), QColor(0xc0a080), QColor(0x606060)}},
    };
    for (const auto &[group, c] : colours) {
        palette.setColor(group, QPalette::Base, c[0]);
        palette.setColor(group, QPalette::Text, c[1]);
        palette.setColor(group, QPalette::Highlight, c[2]);
        palette.setColor(group, QPalette::HighlightedText, c[3]);
    }
    Pair pair(memoLook(), picture(10));
    pair.grid->setPalette(palette);
    pair.reference->setPalette(palette);
    // Without a selection the highlight colours would not be painted at all.
    pair.grid->setSelection({3, 2}, {12, 20});
    pair.selectInReferenceAsInGrid();
    // Only the two boxes are disabled, not their window, so the control elsewhere can still take
    // the focus.
    if (state == "disabled") {
        pair.grid->setEnabled(false);
        pair.reference->setEnabled(false);
    }
    QImage gridShot, referenceShot;
    QWidget other;
    other.resize(100, 100);
    // One box at a time, since only one can have the focus. The window is activated again in each
    // round because the other window may have been active in the one before.
    for (QAbstractScrollArea *box : pair.boxes()) {
        const FailedAt at(pair.nameOf(box));
        pair.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&pair.window));
        // For "another window active" the box gets the focus first and then loses it along with
        // its window, unlike "focus elsewhere", where the window stays active.
        QWidget *focus = state == "focused" || state == "another window active"
            ? static_cast<QWidget *>(box)
            : pair.elsewhere;
        focus->setFocus();
        QTRY_VERIFY(focus->hasFocus());
        if (state == "another window active") {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            QTRY_VERIFY(!box->hasFocus());
            other.hide();
        }
        pair.settle();
        (box == pair.grid ? gridShot : referenceShot) = shot(box);
    }
    // A check that fails inside a called function ends only that function, so the test has to stop
    // here itself before it compares the shots.
    if (QTest::currentTestFailed())
        return;
    const QString diff = difference(gridShot, referenceShot);
    if (!diff.isEmpty())
        keep(QTest::currentDataTag(), gridShot, referenceShot);
    QCOMPARE(diff, QString());
    // And the colours are the ones each state calls for.
    const QPalette::ColorGroup group = state == "disabled" ? QPalette::Disabled
        : state == "another window active"                 ? QPalette::Inactive
                                                           : QPalette::Active;
    // The highlight doesn't follow the group used for the base. A disabled box has the Disabled
    // base, 0xe0e0e0, but the Inactive highlight, 0xa0a0a0, and with the focus elsewhere the base
    // is Active and the highlight Inactive.
    const QPalette::ColorGroup highlightGroup =
        state == "focused" ? QPalette::Active : QPalette::Inactive;
    // Looks for one pixel of exactly this colour. It is used for the base and the highlight; the
    // text colours are checked only through the comparison with the reference.
    const auto shows = [&](const QColor &colour) {
        for (int y = 0; y < gridShot.height(); ++y)
            for (int x = 0; x < gridShot.width(); ++x)
                if (gridShot.pixelColor(x, y) == colour)
                    return true;
        return false;
    };
    const auto nowhere = [](const char *what, const QColor &colour) {
        return QStringLiteral("the %1 %2 shows nowhere").arg(what, colour.name());
    };
    QVERIFY2(shows(colours.at(group)[0]), qPrintable(nowhere("base", colours.at(group)[0])));
    QVERIFY2(shows(colours.at(highlightGroup)[2]),
             qPrintable(nowhere("highlight", colours.at(highlightGroup)[2])));
}

QTEST_MAIN(TestGridLooks)
#include "test_grid_looks.moc"
