// The draw command as a whole: a press draws after a rejected one, the button runs it, the box
// takes the picture in one piece, and an exception in a handler reaches the user as a sentence of
// the program's, never as the exception's own text. (That a copy of the picture before stays as
// it was is with the grid's other copies, in test_grid_menu.)

#include "press_fixture.h"
#include "vcl/grid/text_grid.h"

#include <QAccessible>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <new>
#include <optional>
#include <stdexcept>

namespace {

enum class Thrown {
    LayerException,
    StandardException,
    OutOfMemory,
    OutOfMemoryTold,
    NotAnException
};

void throwAs(Thrown thrown)
{
    switch (thrown) {
    case Thrown::LayerException:
        throw EStringListError("List index out of bounds (7)");
    case Thrown::StandardException:
        throw std::out_of_range("vector::_M_range_check");
    case Thrown::OutOfMemory:
        throw std::bad_alloc();
    case Thrown::OutOfMemoryTold:
        throw EOutOfMemory("Not enough memory to draw the STOP sign");
    case Thrown::NotAnException:
        throw 7;
    }
}

// Each kind of failure, and the sentence the user is told of it.
void addFailureRows()
{
    QTest::addColumn<Thrown>("thrown");
    QTest::addColumn<QString>("shown");

    const QString unexpected = "This command could not be finished because of an unexpected error";
    QTest::newRow("the layer's exception") << Thrown::LayerException << unexpected;
    QTest::newRow("a standard exception") << Thrown::StandardException << unexpected;
    QTest::newRow("out of memory")
        << Thrown::OutOfMemory << "Not enough memory to finish this command";
    QTest::newRow("out of memory, with the command's own sentence")
        << Thrown::OutOfMemoryTold << "Not enough memory to draw the STOP sign";
    QTest::newRow("not an exception class") << Thrown::NotAnException << unexpected;
}

} // namespace

Q_DECLARE_METATYPE(Thrown)

class TestDrawCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void drawsAfterARejectedPress();
    void pressOfTheButtonRunsTheCommand();
    void widgetTakesThePictureInOnePiece();
    void readerBetweenTwoDrawsMeetsTheNewPicture_data();
    void readerBetweenTwoDrawsMeetsTheNewPicture();
    void exceptionInAHandlerBecomesASentence_data();
    void exceptionInAHandlerBecomesASentence();
    void failedPressPutsTheLinesBack_data();
    void failedPressPutsTheLinesBack();

private:
    std::optional<PressFixture> f;
};

void TestDrawCommand::init()
{
    f.emplace();
}

void TestDrawCommand::cleanup()
{
    f.reset();
}

void TestDrawCommand::drawsAfterARejectedPress()
{
    f->press("abc");
    QCOMPARE(f->messages, (QStringList {Incorrect, Smallest}));
    QCOMPARE(f->picture(), QStringList());

    f->messages.clear();
    f->press("4");
    QCOMPARE(f->messages, QStringList());
    QCOMPARE(f->picture(), pictureOfSide(4));
}

void TestDrawCommand::pressOfTheButtonRunsTheCommand()
{
    TForm1 &form = f->form;
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(form.Handle()));
    QTest::mouseClick(qobject_cast<QPushButton *>(form.Button1->Handle()), Qt::LeftButton);
    QCOMPARE(f->picture(), pictureOfSide(4));

    form.Edit1->SetText("1");
    QTest::mouseClick(qobject_cast<QPushButton *>(form.Button1->Handle()), Qt::LeftButton);
    QCOMPARE(f->messages, QStringList {Smallest});
}

// However many rows a draw appends, the widget is set once, when control returns to the loop.
void TestDrawCommand::widgetTakesThePictureInOnePiece()
{
    vcl::TextGrid *memo = memoGrid(f->form);
    QVERIFY(memo);
    f->press("4");
    QCoreApplication::processEvents();

    QSignalSpy resets(memo, &vcl::TextGrid::linesReset);
    f->press("50");
    QCOMPARE(resets.count(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(resets.count(), 1);

    QCOMPARE(allText(*memo), f->picture().join(u'\n'));
    QCOMPARE(memo->content().rowCount(), 148);
    // A rejected press leaves the lines alone and sends nothing.
    f->press("1");
    QCoreApplication::processEvents();
    QCOMPARE(resets.count(), 1);
}

void TestDrawCommand::readerBetweenTwoDrawsMeetsTheNewPicture_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("offset");
    // Offset 30,000,000 is in row 5000 of the largest picture, and past the end of a small one.
    QTest::newRow("a small picture after the largest") << 2000 << 3 << 30'000'000;
    QTest::newRow("the largest picture after a small one") << 3 << 2000 << 30'000'000;
    QTest::newRow("rows a little shorter than before") << 2000 << 1999 << 30'000'000;
}

// A screen reader may ask between a press and the repaint that follows it: the answer is of
// the picture the press drew, never of the old one's rows laid over the new lines.
void TestDrawCommand::readerBetweenTwoDrawsMeetsTheNewPicture()
{
    QFETCH(int, first);
    QFETCH(int, next);
    QFETCH(int, offset);

    f->press(std::to_string(first));
    QCoreApplication::processEvents();
    f->press(std::to_string(next));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(memoGrid(f->form));
    QVERIFY(accessible);
    QAccessibleTextInterface *reader = accessible->textInterface();
    QVERIFY(reader);

    const QString whole = pictureOfSide(next).join(u'\n');
    QCOMPARE(reader->characterCount(), whole.size());
    int start = 0, end = 0;
    const QString line = reader->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
    if (offset < whole.size()) {
        const qsizetype lineStart = whole.lastIndexOf(u'\n', offset - 1) + 1;
        const qsizetype lineEnd = whole.indexOf(u'\n', offset) + 1;
        QCOMPARE(line, whole.sliced(lineStart, lineEnd - lineStart));
        QCOMPARE(start, lineStart);
        QCOMPARE(end, lineEnd);
    } else {
        QCOMPARE(line, QString());
        QCOMPARE(start, -1);
        QCOMPARE(end, -1);
    }
    // The middle row's word, and the text around it, read from the new rows.
    const int middle = int(whole.indexOf(u"STOP")) + 1;
    QCOMPARE(reader->textAtOffset(middle, QAccessible::WordBoundary, &start, &end), "STOP");
    QCOMPARE(start, middle - 1);
    QCOMPARE(reader->text(middle - 5, middle + 5), whole.sliced(middle - 5, 10));
}

void TestDrawCommand::exceptionInAHandlerBecomesASentence_data()
{
    addFailureRows();
}

void TestDrawCommand::exceptionInAHandlerBecomesASentence()
{
    QFETCH(Thrown, thrown);
    QFETCH(QString, shown);

    f->form.Button1->OnClick = [thrown](TObject *) { throwAs(thrown); };
    f->form.Button1->Click();
    QCOMPARE(f->messages, QStringList {shown});
}

// A press that fails part way leaves the lines it changed as they were before it, in the list
// and in the box, and its rows are gone.
void TestDrawCommand::failedPressPutsTheLinesBack_data()
{
    addFailureRows();
}

void TestDrawCommand::failedPressPutsTheLinesBack()
{
    QFETCH(Thrown, thrown);
    QFETCH(QString, shown);

    f->press("5");
    QCoreApplication::processEvents();
    TStrings *lines = f->form.Memo1->Lines();
    f->form.Button1->OnClick = [thrown, lines](TObject *) {
        lines->Clear();
        lines->Add("half");
        lines->Put(0, "a row");
        throwAs(thrown);
    };
    f->form.Button1->Click();
    QCOMPARE(f->messages, QStringList {shown});
    QCOMPARE(f->picture(), pictureOfSide(5));
    QCOMPARE(memoGrid(f->form)->content().rowCount(), 13);
    QCoreApplication::processEvents();
    QCOMPARE(allText(*memoGrid(f->form)), pictureOfSide(5).join(u'\n'));
}

QTEST_MAIN(TestDrawCommand)
#include "test_draw_command.moc"
