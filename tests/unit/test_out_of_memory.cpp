// Memory running out in a press: the picture shown stays, what the failed draw took is given
// back before the user is told, the user is told in a sentence, nothing throws past the event
// loop, and a later press draws. The allocations are made to fail by this program's own
// operator new, and the box's update by an address-space limit.

#include "measure/process_status.h"
#include "press_fixture.h"
#include "vcl/grid/text_grid.h"
#include "vcl/memory/freed_memory.h"

#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

namespace {

// Counted and failed on one thread only, the one that armed the plan: Qt's own threads go on.
struct
{
    bool armed = false;
    pthread_t thread {};
    long long allocations = 0;
    // The allocation that fails, counted from 0; -1: none. With `persistent`, all after it fail.
    long long failing = -1;
    bool persistent = false;
} plan;

std::atomic<long long> liveBytes {0};

bool failsNow()
{
    if (!plan.armed || !pthread_equal(pthread_self(), plan.thread))
        return false;
    const long long index = plan.allocations++;
    return plan.failing >= 0 &&
        (index == plan.failing || (plan.persistent && index > plan.failing));
}

// Counts the allocations this thread makes while it lives, and fails the one at `failing`.
class AllocationPlan
{
public:
    explicit AllocationPlan(long long failing = -1, bool persistent = false)
    {
        plan.thread = pthread_self();
        plan.allocations = 0;
        plan.failing = failing;
        plan.persistent = persistent;
        plan.armed = true;
    }
    ~AllocationPlan() { plan.armed = false; }
    AllocationPlan(const AllocationPlan &) = delete;
    AllocationPlan &operator=(const AllocationPlan &) = delete;

    long long allocations() const { return plan.allocations; }
};

// While it lives, the process may map only `marginBytes` more than it has mapped now.
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(long marginBytes)
    {
        getrlimit(RLIMIT_AS, &previous);
        rlimit limit = previous;
        limit.rlim_cur = static_cast<rlim_t>(measure::mappedKiB()) * 1024 + marginBytes;
        setrlimit(RLIMIT_AS, &limit);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &previous); }
    AddressSpaceLimit(const AddressSpaceLimit &) = delete;
    AddressSpaceLimit &operator=(const AddressSpaceLimit &) = delete;

private:
    rlimit previous {};
};

// What goes to standard error while it lives.
class StandardErrorCapture
{
public:
    StandardErrorCapture() : file(std::tmpfile())
    {
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        dup2(fileno(file), STDERR_FILENO);
    }
    ~StandardErrorCapture()
    {
        restore();
        std::fclose(file);
    }
    StandardErrorCapture(const StandardErrorCapture &) = delete;
    StandardErrorCapture &operator=(const StandardErrorCapture &) = delete;

    QString text()
    {
        restore();
        std::rewind(file);
        QByteArray bytes;
        for (int c; (c = std::fgetc(file)) != EOF;)
            bytes += char(c);
        return QString::fromLatin1(bytes);
    }

private:
    void restore()
    {
        if (saved < 0)
            return;
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        saved = -1;
    }

    std::FILE *file;
    int saved = -1;
};

const QString noMemoryToDraw = "Not enough memory to draw the STOP sign";

// A case for each of the allocations one step made, failing that one. Fewer than `least` means
// the count missed the step, and the cases would test nothing: `what` made only so many.
void addCasePerAllocation(long long allocations, long long least, const QByteArray &what)
{
    if (allocations < least)
        qFatal("%s made only %lld allocations", what.constData(), allocations);
    for (long long failing = 0; failing < allocations; ++failing)
        QTest::addRow("allocation %lld of %lld", failing, allocations) << failing;
}

} // namespace

void *operator new(std::size_t size)
{
    if (failsNow())
        throw std::bad_alloc();
    void *block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    liveBytes += static_cast<long long>(malloc_usable_size(block));
    return block;
}

void operator delete(void *block) noexcept
{
    if (!block)
        return;
    liveBytes -= static_cast<long long>(malloc_usable_size(block));
    std::free(block);
}

void operator delete(void *block, std::size_t) noexcept
{
    ::operator delete(block);
}

class TestOutOfMemory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void drawFailingAtAnAllocation_data();
    void drawFailingAtAnAllocation();
    void noMemoryEvenForTheMessageGoesToStandardError();
    void failedDrawGivesItsMemoryBackToTheSystem();
    void drawLeavesRoomForTheWindow();
    void boxShowsTheLargestPictureWithoutMemoryOfItsOwn();
    void copyFailingAtAnAllocation_data();
    void copyFailingAtAnAllocation();
    void copyReadWithoutMemory_data();
    void copyReadWithoutMemory();
    void copyKeptWithoutMemory_data();
    void copyKeptWithoutMemory();
    void accessibleTextFailingAtAnAllocation_data();
    void accessibleTextFailingAtAnAllocation();
    void accessibleWholeTextWithoutMemory();
    void accessibleWholeTextWithNoRoomToSendIt();
    void paintFailingAtAnAllocation_data();
    void paintFailingAtAnAllocation();
    void paintWithNoImageToPaintOn();
    void windowWithNoMemoryForItsImage();
    void eventFailingAtAnAllocation_data();
    void eventFailingAtAnAllocation();
    void editMenuPasteFailingAtAnAllocation_data();
    void editMenuPasteFailingAtAnAllocation();

private:
    // Draws side 2000 and copies all of it, as Ctrl+A and Ctrl+C do.
    void copyLargestPicture();
    // A press through the button, as the user makes it, and what the box shows afterwards.
    // With `failing`, the allocation of the press counted so fails, and with `persistent` all
    // after it too.
    void click(const String &text, long long failing = -1, bool persistent = false);
    QString shown() const;

    std::optional<PressFixture> f;
    // Bytes held beyond those before the press, when the first message was shown.
    long long heldAtMessage = 0;
    long long liveBeforePress = 0;
};

void TestOutOfMemory::init()
{
    f.emplace();
    // The fixture records the messages; this one also notes what was held when each came.
    vcl::setMessageHandler([this](const String &message) {
        if (f->messages.isEmpty())
            heldAtMessage = liveBytes - liveBeforePress;
        f->messages << QString::fromStdString(message);
    });
}

void TestOutOfMemory::cleanup()
{
    f.reset();
}

void TestOutOfMemory::click(const String &text, long long failing, bool persistent)
{
    f->type(text);
    liveBeforePress = liveBytes;
    const AllocationPlan plan(failing, persistent);
    f->pressButton();
}

QString TestOutOfMemory::shown() const
{
    QCoreApplication::processEvents();
    return allText(*memoGrid(f->form));
}

namespace {
constexpr int FailedSide = 100;
}

// Each allocation of a press of side 100 after a picture of side 7, from the first row to
// telling the box, fails in a case of its own.
void TestOutOfMemory::drawFailingAtAnAllocation_data()
{
    QTest::addColumn<long long>("failing");

    long long allocations;
    {
        PressFixture counted;
        counted.press("7");
        QCoreApplication::processEvents();
        counted.type(std::to_string(FailedSide));
        const AllocationPlan counting;
        counted.pressButton();
        allocations = counting.allocations();
    }
    // A row apiece at the least: the count itself is not in question.
    addCasePerAllocation(allocations, 3 * FailedSide - 2,
                         "a press of side " + QByteArray::number(FailedSide));
}

void TestOutOfMemory::drawFailingAtAnAllocation()
{
    QFETCH(long long, failing);

    click("7");
    QCOMPARE(shown(), pictureOfSide(7).join(u'\n'));
    click(std::to_string(FailedSide), failing);
    QCOMPARE(f->messages, QStringList {noMemoryToDraw});
    // Given back before the message: not even a row of the failed picture is still held.
    QCOMPARE_LT(heldAtMessage, 3 * FailedSide - 2);
    QCOMPARE(f->picture(), pictureOfSide(7));
    QCOMPARE(shown(), pictureOfSide(7).join(u'\n'));

    f->messages.clear();
    click("5");
    QCOMPARE(f->messages, QStringList());
    QCOMPARE(f->picture(), pictureOfSide(5));
    QCOMPARE(shown(), pictureOfSide(5).join(u'\n'));
}

// Where even the message cannot be made, it goes to standard error and the program goes on.
void TestOutOfMemory::noMemoryEvenForTheMessageGoesToStandardError()
{
    click("7");
    QCOMPARE(shown(), pictureOfSide(7).join(u'\n'));
    StandardErrorCapture standardError;
    click(std::to_string(FailedSide), 0, true);
    QCOMPARE(standardError.text(), "Not enough memory to finish this command\n");
    QCOMPARE(f->messages, QStringList());
    QCOMPARE(f->picture(), pictureOfSide(7));
    QCOMPARE(shown(), pictureOfSide(7).join(u'\n'));

    click("5");
    QCOMPARE(shown(), pictureOfSide(5).join(u'\n'));
}

// Under an address-space limit, what the failed draw took is mapped no longer: a thread, whose
// stack is fresh address space, can still start.
void TestOutOfMemory::failedDrawGivesItsMemoryBackToTheSystem()
{
    click("4");
    QCOMPARE(shown(), pictureOfSide(4).join(u'\n'));
    // A large block freed, as a session frees large pictures' text, teaches the allocator to
    // keep tens of MB it is given back rather than return them to the system.
    void *volatile block = std::malloc(16 << 20);
    std::free(block);
    bool threadStarted = false;
    {
        // The rows of side 2000 alone take 36 MB.
        const AddressSpaceLimit limit(16 << 20);
        click("2000");
        try {
            std::thread([] {}).join();
            threadStarted = true;
        } catch (const std::system_error &) {
        }
    }
    QCOMPARE(f->messages, QStringList {noMemoryToDraw});
    QVERIFY(threadStarted);
    QCOMPARE(f->picture(), pictureOfSide(4));
}

// A picture may take at most half the address space left: with room for the largest picture
// once but not twice, its press is answered with the message and the picture shown stays. The
// window's buffers and Qt's threads need the rest to go on.
void TestOutOfMemory::drawLeavesRoomForTheWindow()
{
    click("4");
    // What the allocator kept of earlier tests is given back: the rows need fresh address space.
    vcl::returnFreedMemory();
    {
        // The rows of side 2000 take 36 MB.
        const AddressSpaceLimit limit(54 << 20);
        click("2000");
    }
    QCOMPARE(f->messages, QStringList {noMemoryToDraw});
    QCOMPARE(f->picture(), pictureOfSide(4));
    f->messages.clear();
    click("2000");
    QCOMPARE(f->messages, QStringList());
    QCOMPARE(f->picture().size(), 5998);
}

// The box reads the lines where they are: the 36 million characters of side 2000 are shown
// with next to no memory left, and nothing is said.
void TestOutOfMemory::boxShowsTheLargestPictureWithoutMemoryOfItsOwn()
{
    click("7");
    QCOMPARE(shown(), pictureOfSide(7).join(u'\n'));
    click("2000");
    QCOMPARE(f->messages, QStringList());
    const vcl::TextGrid *box = memoGrid(f->form);
    const QSignalSpy resets(box, &vcl::TextGrid::linesReset);
    {
        const AddressSpaceLimit limit(16 << 20);
        QCoreApplication::processEvents();
    }
    QCOMPARE(resets.count(), 1);
    QCOMPARE(f->messages, QStringList());
    QCOMPARE(box->content().rowCount(), 5998);
    QCOMPARE(box->content().characterCount(), qsizetype(5998) * 5998 + 5997);
    const qsizetype middle = box->content().offsetOf({2999, 0});
    QCOMPARE(qt(box->content().text(middle, middle + 5998)), pictureOfSide(2000)[2999]);
    QCOMPARE(shown(), pictureOfSide(2000).join(u'\n'));

    click("5");
    QCOMPARE(shown(), pictureOfSide(5).join(u'\n'));
    QCOMPARE(f->messages, QStringList());
}

namespace {

constexpr qsizetype LargestPictureBytes = qsizetype(5998) * 5998 + 5997;

enum class Read { Bytes, Text };

// What another program is given of the clipboard's plain text: the bytes, or the text a Qt
// program reads.
qsizetype readClipboard(Read read)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return -1;
    return read == Read::Bytes ? data->data(QStringLiteral("text/plain")).size()
                               : data->text().size();
}

} // namespace

Q_DECLARE_METATYPE(Read)

void TestOutOfMemory::copyLargestPicture()
{
    click("2000");
    QCOMPARE(f->messages, QStringList());
    QCoreApplication::processEvents();
    vcl::TextGrid *box = memoGrid(f->form);
    box->selectAll();
    box->copy();
    // As the window does once it rests: what the earlier pictures freed goes back, so that a limit
    // set now leaves no room for a copy of this one.
    vcl::returnFreedMemory();
}

namespace {

// Copies all of the picture of side 7 in a form that has drawn it.
void copyAllOfSide7(PressFixture &fixture)
{
    vcl::TextGrid *box = memoGrid(fixture.form);
    box->selectAll();
    box->copy();
}

} // namespace

// Each allocation of a copy, as Ctrl+C makes it, fails in a case of its own.
void TestOutOfMemory::copyFailingAtAnAllocation_data()
{
    QTest::addColumn<long long>("failing");

    PressFixture counted;
    counted.press("7");
    QCoreApplication::processEvents();
    long long allocations;
    {
        const AllocationPlan counting;
        copyAllOfSide7(counted);
        allocations = counting.allocations();
    }
    addCasePerAllocation(allocations, 2, "a copy");
}

// A copy is made from a key or a click, where nothing catches: one there is no memory for is
// not made, and the clipboard holds what it held.
void TestOutOfMemory::copyFailingAtAnAllocation()
{
    QFETCH(long long, failing);

    const QString before = QStringLiteral("copied before");
    QGuiApplication::clipboard()->setText(before);
    click("7");
    QCoreApplication::processEvents();
    const QString side7 = pictureOfSide(7).join(u'\n');
    {
        const AllocationPlan plan(failing);
        copyAllOfSide7(*f);
    }
    const QString held = QGuiApplication::clipboard()->text();
    if (held != side7)
        QCOMPARE(held, before);
    copyAllOfSide7(*f);
    QCOMPARE(QGuiApplication::clipboard()->text(), side7);
}

void TestOutOfMemory::copyReadWithoutMemory_data()
{
    QTest::addColumn<Read>("read");
    QTest::newRow("bytes") << Read::Bytes;
    QTest::newRow("text") << Read::Text;
}

// Qt reads the clipboard for another program from its event handling, where nothing catches: a
// copy there is no memory for is refused, and once there is, it is read whole.
void TestOutOfMemory::copyReadWithoutMemory()
{
    QFETCH(Read, read);

    copyLargestPicture();
    qsizetype whileShort;
    {
        const AddressSpaceLimit limit(16 << 20);
        whileShort = readClipboard(read);
    }
    QCOMPARE(whileShort, 0);
    QCOMPARE(readClipboard(read), LargestPictureBytes);
    QCOMPARE(shown().size(), LargestPictureBytes);
}

void TestOutOfMemory::copyKeptWithoutMemory_data()
{
    QTest::addColumn<bool>("boxGone");
    QTest::newRow("the next press replaces the lines") << false;
    QTest::newRow("the window closes") << true;
}

// The lines a copy reads go while it is on the clipboard; with no memory for its own text the
// copy is dropped, and a later reader gets nothing, not the text that came after.
void TestOutOfMemory::copyKeptWithoutMemory()
{
    QFETCH(bool, boxGone);

    copyLargestPicture();
    {
        const AddressSpaceLimit limit(16 << 20);
        if (boxGone)
            f.reset();
        else
            click("5");
    }
    if (!boxGone) {
        QCOMPARE(f->messages, QStringList());
        QCOMPARE(shown(), pictureOfSide(5).join(u'\n'));
    }
    QCOMPARE(readClipboard(Read::Bytes), 0);
    QCOMPARE(readClipboard(Read::Text), 0);
}

namespace {

enum class Ask { Range, Line, Word, SentenceBefore, CharacterAfter };

struct Answer
{
    QString text;
    int start = 0;
    int end = 0;

    friend bool operator==(const Answer &, const Answer &) = default;
};

char *toString(const Answer &a)
{
    return QTest::toString(QStringLiteral("\"%1\" at %2..%3").arg(a.text).arg(a.start).arg(a.end));
}

Answer ask(const vcl::TextGrid &box, Ask question)
{
    QAccessibleTextInterface *text =
        QAccessible::queryAccessibleInterface(const_cast<vcl::TextGrid *>(&box))->textInterface();
    // In the middle of the picture of side 7: row 9, whose "STOP" starts at column 7.
    const int at = int(box.content().offsetOf({9, 8}));
    // A range's text comes without offsets.
    Answer a {QString(), -1, -1};
    switch (question) {
    case Ask::Range:
        a.text = text->text(3, at);
        break;
    case Ask::Line:
        a.text = text->textAtOffset(at, QAccessible::LineBoundary, &a.start, &a.end);
        break;
    case Ask::Word:
        a.text = text->textAtOffset(at, QAccessible::WordBoundary, &a.start, &a.end);
        break;
    case Ask::SentenceBefore:
        a.text = text->textBeforeOffset(at, QAccessible::SentenceBoundary, &a.start, &a.end);
        break;
    case Ask::CharacterAfter:
        a.text = text->textAfterOffset(at, QAccessible::CharBoundary, &a.start, &a.end);
        break;
    }
    return a;
}

} // namespace

Q_DECLARE_METATYPE(Ask)

// Each allocation of a screen reader's question about the picture of side 7 fails in a case of
// its own.
void TestOutOfMemory::accessibleTextFailingAtAnAllocation_data()
{
    QTest::addColumn<Ask>("question");
    QTest::addColumn<long long>("failing");

    const std::pair<Ask, const char *> questions[] = {
        {Ask::Range, "a range"},
        {Ask::Line, "the line"},
        {Ask::Word, "the word"},
        {Ask::SentenceBefore, "the sentence before"},
        {Ask::CharacterAfter, "the character after"},
    };
    PressFixture counted;
    counted.press("7");
    QCoreApplication::processEvents();
    for (const auto &[question, name] : questions) {
        long long allocations;
        {
            const AllocationPlan counting;
            ask(*memoGrid(counted.form), question);
            allocations = counting.allocations();
        }
        for (long long failing = 0; failing < allocations; ++failing)
            QTest::addRow("%s, allocation %lld of %lld", name, failing, allocations)
                << question << failing;
    }
}

// Qt asks on a screen reader's behalf from its event handling: an answer there is no memory
// for is empty, at offsets -1, and the next question is answered.
void TestOutOfMemory::accessibleTextFailingAtAnAllocation()
{
    QFETCH(Ask, question);
    QFETCH(long long, failing);

    click("7");
    QCoreApplication::processEvents();
    const vcl::TextGrid &box = *memoGrid(f->form);
    const Answer expected = ask(box, question);
    QVERIFY(!expected.text.isEmpty());
    Answer failed;
    {
        const AllocationPlan plan(failing);
        failed = ask(box, question);
    }
    if (failed != expected)
        QCOMPARE(failed, (Answer {QString(), -1, -1}));
    QCOMPARE(ask(box, question), expected);
}

// The whole text of the picture of side 2000, asked for with next to no memory left.
void TestOutOfMemory::accessibleWholeTextWithoutMemory()
{
    click("2000");
    QCoreApplication::processEvents();
    vcl::TextGrid *box = memoGrid(f->form);
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(box)->textInterface();
    const int count = text->characterCount();
    QCOMPARE(count, LargestPictureBytes);
    QString whileShort = QStringLiteral("not asked");
    {
        const AddressSpaceLimit limit(16 << 20);
        whileShort = text->text(0, count);
    }
    QCOMPARE(whileShort, QString());
    QCOMPARE(text->text(0, count).size(), LargestPictureBytes);
}

void TestOutOfMemory::accessibleWholeTextWithNoRoomToSendIt()
{
    click("2000");
    QCoreApplication::processEvents();
    QAccessibleTextInterface *text =
        QAccessible::queryAccessibleInterface(memoGrid(f->form))->textInterface();
    const int count = text->characterCount();
    // Room for the answer, 72 MB, but not for the UTF-8 the bridge to the bus makes of it next.
    QString whileShort = QStringLiteral("not asked");
    bool sendable = false;
    {
        const AddressSpaceLimit limit(150 << 20);
        whileShort = text->text(0, count);
        try {
            sendable = whileShort.toUtf8().size() == whileShort.size();
        } catch (const std::bad_alloc &) {
        }
    }
    QVERIFY2(whileShort.isEmpty() || sendable, "an answer with no room to send it");
    QCOMPARE(whileShort, QString());
}

namespace {

// Counts, and fails as planned, the allocations of the paints of the widget it watches, from
// the paint event on.
class PaintPlan : public QObject
{
public:
    PaintPlan(QWidget *watched, long long failing) : failing(failing)
    {
        watched->installEventFilter(this);
    }
    long long allocations() const { return plan ? plan->allocations() : 0; }
    void end() { plan.reset(); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !plan)
            plan.emplace(failing);
        return false;
    }

private:
    long long failing;
    std::optional<AllocationPlan> plan;
};

// A grid of its own showing the picture of side 7, which has not painted yet.
struct PaintedGrid
{
    Lines lines = linesOf(pictureOfSide(7));
    vcl::TextGrid grid;

    PaintedGrid()
    {
        grid.setLines(&lines);
        grid.resize(320, 240);
        // The view laid out as a shown grid's is, without a paint.
        QResizeEvent resized(grid.size(), QSize());
        QCoreApplication::sendEvent(&grid, &resized);
        grid.setSelection({2, 3}, {9, 9});
    }
    QImage image()
    {
        QImage image(grid.viewport()->size(), QImage::Format_RGB32);
        grid.viewport()->render(&image);
        return image;
    }
};

} // namespace

// Each allocation of a grid's first paint fails in a case of its own.
void TestOutOfMemory::paintFailingAtAnAllocation_data()
{
    QTest::addColumn<long long>("failing");

    PaintedGrid counted;
    PaintPlan counting(counted.grid.viewport(), -1);
    counted.image();
    const long long allocations = counting.allocations();
    counting.end();
    // The glyphs are found in a paint's first rows: one allocation each at the least.
    addCasePerAllocation(allocations, 4, "a first paint");
}

// Qt paints from its event handling, where nothing catches: a paint that runs out of memory
// leaves what it did not draw, and the next paint draws all of it.
void TestOutOfMemory::paintFailingAtAnAllocation()
{
    QFETCH(long long, failing);

    const QImage expected = PaintedGrid().image();
    PaintedGrid box;
    {
        PaintPlan plan(box.grid.viewport(), failing);
        box.image();
    }
    QCOMPARE(box.image(), expected);
}

// Where the window's image could not be made, a large window's with no memory left for it, a
// paint's painter cannot begin: the paint draws nothing, caret and all, and the next one draws
// everything.
void TestOutOfMemory::paintWithNoImageToPaintOn()
{
    PaintedGrid box;
    box.grid.show();
    box.grid.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box.grid));
    box.grid.setFocus();
    QTRY_VERIFY(box.grid.hasFocus());
    const QImage expected = box.image();

    // Sent outside the window's repaint, a paint event finds no image to begin a painter on.
    QPaintEvent paint(box.grid.viewport()->rect());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QPainter::begin.*"));
    QCoreApplication::sendEvent(box.grid.viewport(), &paint);
    QCOMPARE(box.image(), expected);
}

// A window grown far past the screen, whose image there is no memory for, paints nothing, the
// text box's caret and all, rather than paint through painters that could not begin; once it
// has an image again it paints everything.
void TestOutOfMemory::windowWithNoMemoryForItsImage()
{
    // A picture the box shows whole: one larger opens at its middle, where the window grown and
    // shrunk again would not leave it.
    click("5");
    QWidget *window = f->form.Handle();
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The text box's caret is drawn as Qt's text layout draws it, through the paint engine; not
    // blinking, it is drawn in every paint.
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    const auto blinkAgain =
        qScopeGuard([flashTime] { QApplication::setCursorFlashTime(flashTime); });
    f->form.Edit1->Handle()->setFocus();
    QTRY_VERIFY(f->form.Edit1->Handle()->hasFocus());
    const QSize size = window->size();
    const QImage before = window->grab().toImage();

    vcl::returnFreedMemory();
    {
        // Its image at this size would take 192 MB.
        const AddressSpaceLimit limit(16 << 20);
        // Once grown, and again: a window resized repaints at once, on its own.
        window->resize(8000, 6000);
        QTest::qWait(200);
        window->resize(8100, 6100);
        QTest::qWait(200);
    }
    window->resize(size);
    QTRY_COMPARE(window->backingStore()->size(), size);
    QTest::qWait(200);
    auto *image = dynamic_cast<QImage *>(window->backingStore()->paintDevice());
    QVERIFY(image && !image->isNull());
    QCOMPARE(image->convertToFormat(before.format()).copy(QRect(QPoint(), size)), before);
}

namespace {

// Sends events to a receiver counting, and failing as planned, their allocations from where
// each reaches it on: Qt's dispatch before that is the same for any widget. The events sent
// count as one run of allocations, the `failing`-th of which fails.
class ArmedReceiver : public QObject
{
public:
    ArmedReceiver(QObject *receiver, long long failing) : receiver(receiver), failing(failing)
    {
        receiver->installEventFilter(this);
    }
    ~ArmedReceiver() override { receiver->removeEventFilter(this); }

    void send(QEvent *event)
    {
        QCoreApplication::sendEvent(receiver, event);
        if (plan)
            counted += plan->allocations();
        plan.reset();
    }
    long long allocations() const { return counted; }

protected:
    bool eventFilter(QObject *, QEvent *) override
    {
        if (!plan)
            plan.emplace(failing >= counted ? failing - counted : -1);
        return false;
    }

private:
    QObject *receiver;
    long long failing;
    long long counted = 0;
    std::optional<AllocationPlan> plan;
};

enum class Sent { ShiftDown, ContextMenu, BarPageDown, Resize, FontChange };

// Swallows events of one type sent to a widget while it lives.
struct HeldBack : QObject
{
    HeldBack(QWidget &widget, QEvent::Type type) : widget(widget), type(type)
    {
        widget.installEventFilter(this);
    }
    ~HeldBack() override { widget.removeEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == type; }
    QWidget &widget;
    QEvent::Type type;
};

// A grid of its own, shown with the picture of side 7, and an event of one kind made for it
// beforehand, so that only its delivery is counted and failed.
struct EventedGrid
{
    Lines lines = linesOf(pictureOfSide(7));
    vcl::TextGrid grid;
    std::unique_ptr<QEvent> event;
    QObject *receiver = &grid;

    explicit EventedGrid(Sent sent)
    {
        grid.setLines(&lines);
        grid.resize(160, 120);
        grid.show();
        QCoreApplication::processEvents();
        switch (sent) {
        case Sent::ShiftDown:
            event = std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
            break;
        case Sent::ContextMenu:
            // The right button's menu, which Qt sends to the view under the mouse.
            event = std::make_unique<QContextMenuEvent>(QContextMenuEvent::Mouse, QPoint(5, 5),
                                                        grid.viewport()->mapToGlobal(QPoint(5, 5)));
            receiver = grid.viewport();
            break;
        case Sent::BarPageDown: {
            // A press on the vertical bar below its handle, which turns the page.
            QScrollBar *bar = grid.verticalScrollBar();
            // The bar repaints itself at once as it is pressed: Qt's painting in parts on its
            // thread pool cannot take an exception, and is none of the grid's doing.
            bar->setUpdatesEnabled(false);
            const QPoint below(bar->width() / 2, bar->height() - bar->width() - 2);
            event = std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, below,
                                                  bar->mapToGlobal(below), Qt::LeftButton,
                                                  Qt::LeftButton, Qt::NoModifier);
            receiver = bar;
            break;
        }
        case Sent::Resize: {
            const QSize before = grid.size();
            HeldBack held(grid, QEvent::Resize);
            grid.resize(400, 300);
            event = std::make_unique<QResizeEvent>(grid.size(), before);
            break;
        }
        case Sent::FontChange: {
            // The new font set with its change held back, to be delivered as planned.
            QFont font = grid.font();
            font.setPixelSize(24);
            HeldBack held(grid, QEvent::FontChange);
            grid.setFont(font);
            event = std::make_unique<QEvent>(QEvent::FontChange);
            break;
        }
        }
    }
    ~EventedGrid() { reset(); }

    void deliver() { QCoreApplication::sendEvent(receiver, event.get()); }
    // Delivers the event, counting and failing its allocations as planned; returns their count.
    long long deliver(long long failing)
    {
        ArmedReceiver armed(receiver, failing);
        armed.send(event.get());
        return armed.allocations();
    }

    // What the events change, in words: the caret, the bars, the cells and the menus open.
    QString state() const
    {
        // The layouts asked for later, as the event loop would do them before anything else.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QScrollBar *rows = grid.verticalScrollBar();
        const QScrollBar *columns = grid.horizontalScrollBar();
        QString said = QStringLiteral("caret %1,%2 anchor %3,%4; rows %5 by %6 from %7;"
                                      " columns %8 by %9; cells %10x%11")
                           .arg(grid.caret().row)
                           .arg(grid.caret().column)
                           .arg(grid.anchor().row)
                           .arg(grid.anchor().column)
                           .arg(rows->maximum())
                           .arg(rows->pageStep())
                           .arg(rows->value())
                           .arg(columns->maximum())
                           .arg(columns->pageStep())
                           .arg(grid.cellSize().width())
                           .arg(grid.cellSize().height());
        for (const QMenu *menu : grid.findChildren<QMenu *>()) {
            if (!menu->isVisible())
                continue;
            said += QStringLiteral("; menu:");
            for (const QAction *action : menu->actions())
                said += u' ' +
                    (action->isSeparator() ? QStringLiteral("|") : action->objectName()) +
                    (action->isEnabled() ? "" : " (disabled)");
        }
        return said;
    }

    // No menu open and no button held, as before the event.
    void reset()
    {
        for (QMenu *menu : grid.findChildren<QMenu *>())
            menu->close();
        if (receiver == grid.verticalScrollBar()) {
            const auto *press = static_cast<const QMouseEvent *>(event.get());
            QMouseEvent release(QEvent::MouseButtonRelease, press->position(),
                                press->globalPosition(), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(receiver, &release);
        }
        grid.setCaret({0, 0});
        grid.verticalScrollBar()->setValue(0);
    }
};

} // namespace

Q_DECLARE_METATYPE(Sent)

// Each allocation of an event's delivery to the grid fails in a case of its own.
void TestOutOfMemory::eventFailingAtAnAllocation_data()
{
    QTest::addColumn<Sent>("sent");
    QTest::addColumn<long long>("failing");

    const std::pair<Sent, const char *> kinds[] = {
        {Sent::ShiftDown, "Shift+Down"},
        {Sent::ContextMenu, "the context menu"},
        {Sent::BarPageDown, "a page down on the bar"},
        {Sent::Resize, "a resize"},
        {Sent::FontChange, "a font change"},
    };
    for (const auto &[sent, name] : kinds) {
        EventedGrid counted(sent);
        const long long allocations = counted.deliver(-1);
        if (allocations < 1)
            qFatal("%s made no allocations", name);
        for (long long failing = 0; failing < allocations; ++failing)
            QTest::addRow("%s, allocation %lld of %lld", name, failing, allocations)
                << sent << failing;
    }
}

// Qt delivers events from its dispatch, where no exception may pass: an event that runs out of
// memory is dropped, leaving the grid as it was or as the event left it, and the same event
// delivered again does all it does.
void TestOutOfMemory::eventFailingAtAnAllocation()
{
    QFETCH(Sent, sent);
    QFETCH(long long, failing);

    EventedGrid reference(sent);
    const QString before = reference.state();
    reference.deliver();
    const QString after = reference.state();
    QVERIFY(after != before);

    EventedGrid box(sent);
    box.deliver(failing);
    // A key and the menu do all or nothing; a resize and a font change may stop half done.
    const QString dropped = box.state();
    if (dropped != after && (sent == Sent::ShiftDown || sent == Sent::ContextMenu))
        QCOMPARE(dropped, before);

    // Again from where it started: the caret and the view at the start, no menu open.
    box.reset();
    box.deliver();
    QCOMPARE(box.state(), after);
}

namespace {

// Pastes "12" into the form's empty text box from the box's own menu, opened with the right
// button and clicked as a person would; with `failing`, that allocation of the click fails.
// Returns how many allocations the click made.
long long pasteFromEditMenu(PressFixture &f, long long failing)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("12"));
    f.form.Edit1->SetText("");
    QWidget *edit = f.form.Edit1->Handle();
    QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(edit, &open);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        qFatal("the text box opened no menu");
    QAction *paste = nullptr;
    for (QAction *action : menu->actions())
        if (action->text().startsWith(QLatin1String("&Paste")))
            paste = action;
    if (!paste)
        qFatal("the text box's menu has no Paste");
    const QPoint at = menu->actionGeometry(paste).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, menu->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, menu->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    long long allocations;
    {
        ArmedReceiver armed(menu, failing);
        armed.send(&press);
        armed.send(&release);
        allocations = armed.allocations();
    }
    menu->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return allocations;
}

} // namespace

void TestOutOfMemory::editMenuPasteFailingAtAnAllocation_data()
{
    QTest::addColumn<long long>("failing");
    PressFixture counted;
    const long long allocations = pasteFromEditMenu(counted, -1);
    if (counted.form.Edit1->Text() != "12")
        qFatal("the menu's Paste pasted nothing");
    for (long long failing = 0; failing < allocations; ++failing)
        QTest::addRow("allocation %lld of %lld", failing, allocations) << failing;
}

// The menu's Paste runs from the menu's own events, where nothing catches: a paste there is no
// memory for leaves the box as it was or pastes, and the next paste from the menu pastes.
void TestOutOfMemory::editMenuPasteFailingAtAnAllocation()
{
    QFETCH(long long, failing);

    pasteFromEditMenu(*f, failing);
    const String after = f->form.Edit1->Text();
    QVERIFY2(after.empty() || after == "12", after.c_str());
    pasteFromEditMenu(*f, -1);
    QCOMPARE(QString::fromStdString(f->form.Edit1->Text()), QStringLiteral("12"));
}

QTEST_MAIN(TestOutOfMemory)
#include "test_out_of_memory.moc"
