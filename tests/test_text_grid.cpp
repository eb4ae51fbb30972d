#include "main_form/main_form.h"
#include "vcl/text_grid.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QTextBlock>

#include <algorithm>
#include <map>

using vcl::GridPosition;
using vcl::TextGrid;

Q_DECLARE_METATYPE(GridPosition)

namespace QTest {
template<> char *toString(const GridPosition &p)
{
    return qstrdup(
        QByteArray("(" + QByteArray::number(p.row) + ", " + QByteArray::number(p.column) + ")"));
}
} // namespace QTest

namespace {

using Lines = std::vector<String>;

Lines picture(int side)
{
    TStrings lines;
    TForm1::DrawSign(lines, side);
    return lines.Lines();
}

// The box as it was before the grid: a plain text edit set up as the memo set it up, with the
// memo's rule for centring. The grid must look and behave as this does.
class ReferenceBox : public QPlainTextEdit
{
public:
    explicit ReferenceBox(const QWidget &like)
    {
        setFont(like.font());
        setPalette(like.palette());
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setLineWrapMode(QPlainTextEdit::NoWrap);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        resize(like.size());
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
                this, &ReferenceBox::fitAlignment, Qt::QueuedConnection);
    }

    void setLines(const Lines &lines, bool centre = true)
    {
        centred = centre;
        document()->clear();
        longestLineWidth = 0;
        for (const String &line : lines)
            longestLineWidth =
                std::max(longestLineWidth,
                         QFontMetricsF(document()->defaultFont()).horizontalAdvance(latin1(line)) +
                             2 * document()->documentMargin());
        fitAlignment();
        QString text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0)
                text += u'\n';
            text += latin1(lines[i]);
        }
        setPlainText(text);
    }

    static QString latin1(const String &s)
    {
        return QString::fromLatin1(s.data(), qsizetype(s.size()));
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QPlainTextEdit::resizeEvent(event);
        fitAlignment();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            event->ignore();
        else
            QPlainTextEdit::keyPressEvent(event);
    }

private:
    void fitAlignment()
    {
        const qreal laidOut = document()->documentLayout()->documentSize().width();
        const qreal widest = std::max(longestLineWidth, laidOut);
        const Qt::Alignment alignment =
            centred && widest <= viewport()->width() ? Qt::AlignHCenter : Qt::AlignLeft;
        QTextOption option = document()->defaultTextOption();
        if (option.alignment() == alignment)
            return;
        option.setAlignment(alignment);
        document()->setDefaultTextOption(option);
    }

    bool centred = true;
    qreal longestLineWidth = 0;
};

// The grid and the reference in one window, showing the same lines.
struct Pair
{
    QWidget window;
    TextGrid *grid;
    ReferenceBox *reference;
    // Where the focus goes when neither box is to have it.
    QLineEdit *elsewhere;
    Lines lines;

    Pair(const QWidget &like, Lines shown, bool centre = true) : lines(std::move(shown))
    {
        grid = new TextGrid(&window);
        grid->setFont(like.font());
        grid->setPalette(like.palette());
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        grid->setGeometry(0, 0, like.width(), like.height());
        grid->setCentred(centre);
        reference = new ReferenceBox(*grid);
        reference->setParent(&window);
        reference->setGeometry(0, like.height() + 10, like.width(), like.height());
        elsewhere = new QLineEdit(&window);
        elsewhere->setGeometry(0, 2 * like.height() + 20, like.width(), 20);
        window.resize(like.width(), 2 * like.height() + 40);
        window.show();
        grid->setLines(&lines);
        reference->setLines(lines, centre);
        settle();
    }

    void settle()
    {
        // The reference lays out what it paints and fits its alignment after: two rounds.
        for (int i = 0; i < 3; ++i) {
            grid->viewport()->repaint();
            reference->viewport()->repaint();
            QCoreApplication::processEvents();
        }
    }
};

// The pixels where two images differ, and where the first of them is.
QString difference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return QString("sizes %1x%2 and %3x%4")
            .arg(a.width())
            .arg(a.height())
            .arg(b.width())
            .arg(b.height());
    int count = 0;
    QPoint first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0)
                first = {x, y};
    if (count == 0)
        return {};
    return QString("%1 pixels, the first at (%2, %3)").arg(count).arg(first.x()).arg(first.y());
}

QImage shot(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Saves both shots where a failure can be looked at.
void keep(const QString &name, const QImage &grid, const QImage &reference)
{
    const QString folder = QDir::tempPath() + "/text_grid_shots";
    QDir().mkpath(folder);
    QString file = name;
    file.replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
    grid.save(folder + "/" + file + "_grid.png");
    reference.save(folder + "/" + file + "_reference.png");
}

// Memo1 as the form sets it up: the font and palette every grid here is given.
const QWidget &memoLook()
{
    static TForm1 form(nullptr);
    return *form.Memo1->Handle();
}

} // namespace

class TestTextGrid : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void looksAsBefore_data();
    void looksAsBefore();

private:
    void compareShots(Pair &pair, bool focused);
};

void TestTextGrid::initTestCase()
{
    // A steady caret, so that each shot has it in the same state.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

void TestTextGrid::compareShots(Pair &pair, bool focused)
{
    QImage gridShot, referenceShot;
    pair.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&pair.window));
    if (focused) {
        pair.grid->setFocus();
        QTRY_VERIFY(pair.grid->hasFocus());
        pair.settle();
        gridShot = shot(pair.grid);
        pair.reference->setFocus();
        QTRY_VERIFY(pair.reference->hasFocus());
        pair.settle();
        referenceShot = shot(pair.reference);
    } else {
        pair.elsewhere->setFocus();
        QTRY_VERIFY(pair.elsewhere->hasFocus());
        pair.settle();
        gridShot = shot(pair.grid);
        referenceShot = shot(pair.reference);
    }
    const QString diff = difference(gridShot, referenceShot);
    if (!diff.isEmpty())
        keep(QTest::currentDataTag(), gridShot, referenceShot);
    QCOMPARE(diff, QString());
}

void TestTextGrid::looksAsBefore_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("scrolled");
    QTest::addColumn<bool>("focused");
    for (int side : {3, 4, 10, 17, 18, 40, 100, 2000})
        for (bool scrolled : {false, true})
            for (bool focused : {false, true})
                QTest::addRow("side %d%s%s", side, scrolled ? ", scrolled" : "",
                              focused ? ", focused" : "")
                    << side << scrolled << focused;
}

void TestTextGrid::looksAsBefore()
{
    QFETCH(int, side);
    QFETCH(bool, scrolled);
    QFETCH(bool, focused);
    Pair pair(memoLook(), picture(side));
    QScrollBar *bars[] = {pair.grid->verticalScrollBar(), pair.grid->horizontalScrollBar()};
    QScrollBar *referenceBars[] = {pair.reference->verticalScrollBar(),
                                   pair.reference->horizontalScrollBar()};
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(bars[i]->maximum(), referenceBars[i]->maximum());
        QCOMPARE(bars[i]->pageStep(), referenceBars[i]->pageStep());
        if (scrolled) {
            bars[i]->setValue(bars[i]->maximum() / 2);
            referenceBars[i]->setValue(referenceBars[i]->maximum() / 2);
        }
    }
    pair.settle();
    compareShots(pair, focused);
}

QTEST_MAIN(TestTextGrid)
#include "test_text_grid.moc"
