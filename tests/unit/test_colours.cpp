// The colours of the controls under the desktop's colour scheme: each control draws in the
// scheme's colours for its kind, as the plain Qt widget of that kind does, and follows the scheme
// when it changes while the program runs.

#include "failed_at.h"
#include "press_fixture.h"
#include "vcl/grid/text_grid.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

struct Scheme
{
    QColor window, windowText, base, text, button, buttonText;
};

// The scheme's colours in every group, each group a shade of its own so that a colour taken from
// the wrong group shows too.
QPalette paletteOf(const Scheme &s)
{
    QPalette palette;
    const std::pair<QPalette::ColorRole, QColor> roles[] = {
        {QPalette::Window, s.window}, {QPalette::WindowText, s.windowText},
        {QPalette::Base, s.base},     {QPalette::Text, s.text},
        {QPalette::Button, s.button}, {QPalette::ButtonText, s.buttonText},
    };
    for (const auto &[role, colour] : roles) {
        palette.setColor(QPalette::Active, role, colour);
        palette.setColor(QPalette::Inactive, role, colour.lighter(110));
        palette.setColor(QPalette::Disabled, role, colour.darker(120));
    }
    return palette;
}

// Two schemes in which the five roles differ from each other and from the other scheme's.
const Scheme lightFieldsInADarkWindow {QColor(QRgb(0x282828)), QColor(QRgb(0xf0f0f0)),
                                       QColor(QRgb(0xffffff)), QColor(QRgb(0x000000)),
                                       QColor(QRgb(0x3c3c3c)), QColor(QRgb(0xe0e0ff))};
const Scheme highContrast {QColor(QRgb(0x000000)), QColor(QRgb(0xffffff)), QColor(QRgb(0x101030)),
                           QColor(QRgb(0xffff00)), QColor(QRgb(0x303010)), QColor(QRgb(0x00ffff))};

// A plain Qt widget of the kind named, as Qt sets up one of its own.
std::unique_ptr<QWidget> plainWidget(const QString &kind)
{
    std::unique_ptr<QWidget> widget;
    if (kind == "QLabel")
        widget = std::make_unique<QLabel>("label");
    else if (kind == "QLineEdit")
        widget = std::make_unique<QLineEdit>("4");
    else if (kind == "QPlainTextEdit")
        widget = std::make_unique<QPlainTextEdit>("****");
    else if (kind == "QPushButton")
        widget = std::make_unique<QPushButton>("button");
    else
        widget = std::make_unique<QWidget>();
    widget->ensurePolished();
    return widget;
}

// The widget of the form that paints the control named: Memo1's grid paints its text from its
// own palette.
QWidget *painterOf(const TForm1 &form, const QString &control)
{
    if (control == "Label1")
        return form.Label1->Handle();
    if (control == "Edit1")
        return form.Edit1->Handle();
    if (control == "Memo1")
        return memoGrid(form);
    if (control == "Button1")
        return form.Button1->Handle();
    return form.Handle();
}

// How far two colours are apart, by the sum of their channels' differences.
int apart(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
        std::abs(a.blue() - b.blue());
}

// How many pixels of the image are the colour, and the colour most of it is.
qsizetype pixelsOf(const QImage &image, const QColor &colour)
{
    qsizetype count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

QColor mostOf(const QImage &image)
{
    std::map<QRgb, qsizetype> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    const auto most = std::ranges::max_element(counts, {}, [](auto &c) { return c.second; });
    return most == counts.end() ? QColor() : QColor(most->first);
}

// How far the pixel nearest the colour is from it: antialiased glyphs in a proportional face
// need not have a pixel of the text's own colour.
int nearest(const QImage &image, const QColor &colour)
{
    int distance = 3 * 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            distance = std::min(distance, apart(image.pixelColor(x, y), colour));
    return distance;
}

// Saves the shot, once the test it lives in has failed, where it can be looked at.
struct KeptOnFailure
{
    QImage shot;
    ~KeptOnFailure()
    {
        if (!QTest::currentTestFailed())
            return;
        const QString folder = QDir::tempPath() + "/colour_shots";
        QDir().mkpath(folder);
        QString file = QTest::currentDataTag();
        file.replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
        shot.save(folder + "/" + file + ".png");
    }
};

} // namespace

Q_DECLARE_METATYPE(Scheme)

class TestColours : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void eachControlTakesItsKindsColours_data();
    void eachControlTakesItsKindsColours();
    void pictureAndSideShowInTheFieldsColours_data();
    void pictureAndSideShowInTheFieldsColours();

private:
    QPalette original;
};

void TestColours::initTestCase()
{
    original = QApplication::palette();
}

void TestColours::cleanup()
{
    QApplication::setPalette(original);
}

void TestColours::eachControlTakesItsKindsColours_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QPalette::ColorRole>("role");
    QTest::addColumn<QString>("kind");
    QTest::newRow("the prompt is in a label's text colour")
        << "Label1" << QPalette::WindowText << "QLabel";
    QTest::newRow("the side is typed in a text field's text colour")
        << "Edit1" << QPalette::Text << "QLineEdit";
    QTest::newRow("on a text field's background") << "Edit1" << QPalette::Base << "QLineEdit";
    QTest::newRow("the picture is in a text box's text colour")
        << "Memo1" << QPalette::Text << "QPlainTextEdit";
    QTest::newRow("on a text box's background") << "Memo1" << QPalette::Base << "QPlainTextEdit";
    QTest::newRow("the caption is in a button's text colour")
        << "Button1" << QPalette::ButtonText << "QPushButton";
    QTest::newRow("on a button's face") << "Button1" << QPalette::Button << "QPushButton";
    QTest::newRow("the window is filled in a window's colour")
        << "Form1" << QPalette::Window << "QWidget";
}

// Under a scheme the program starts in, and again after the scheme changes under it.
void TestColours::eachControlTakesItsKindsColours()
{
    QFETCH(QString, control);
    QFETCH(QPalette::ColorRole, role);
    QFETCH(QString, kind);
    const Scheme schemes[] = {lightFieldsInADarkWindow, highContrast};
    QApplication::setPalette(paletteOf(schemes[0]));
    TForm1 form(nullptr);
    // A plain widget of the kind beside it, through the same change.
    const std::unique_ptr<QWidget> plain = plainWidget(kind);
    form.Show();
    plain->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.Handle()));
    QVERIFY(QTest::qWaitForWindowExposed(plain.get()));
    for (const Scheme &scheme : schemes) {
        const bool first = &scheme == &schemes[0];
        const FailedAt at(first ? "at the start" : "after a change of scheme");
        if (!first)
            QApplication::setPalette(paletteOf(scheme));
        // Qt passes a change of the application's palette on to the widgets from the event loop.
        QTRY_COMPARE(plain->palette().color(QPalette::Active, role),
                     paletteOf(scheme).color(QPalette::Active, role));
        QCoreApplication::processEvents();
        const QPalette shown = painterOf(form, control)->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            const FailedAt inGroup(QString("colour group %1").arg(group));
            QCOMPARE(shown.color(group, role), plain->palette().color(group, role));
        }
    }
}

void TestColours::pictureAndSideShowInTheFieldsColours_data()
{
    QTest::addColumn<Scheme>("scheme");
    // The window's text the colour of the fields' background, as in a dark scheme with light
    // fields: text in the wrong colour does not show at all.
    QTest::newRow("light fields in a dark window")
        << Scheme {QColor(40, 40, 40), QColor(255, 255, 255), QColor(255, 255, 255),
                   QColor(0, 0, 0),    QColor(60, 60, 60),    QColor(255, 255, 255)};
    QTest::newRow("yellow text in black fields")
        << Scheme {QColor(0, 0, 0),     QColor(255, 255, 255), QColor(0, 0, 0),
                   QColor(255, 255, 0), QColor(0, 0, 0),       QColor(255, 255, 255)};
    QTest::newRow("dark") << Scheme {QColor(35, 38, 41), QColor(239, 240, 241),
                                     QColor(27, 30, 32), QColor(200, 210, 220),
                                     QColor(49, 54, 59), QColor(252, 252, 252)};
}

// What the user sees after a press: the picture's asterisks and the side in the text field both
// in the fields' text colour, on the fields' background.
void TestColours::pictureAndSideShowInTheFieldsColours()
{
    QFETCH(Scheme, scheme);
    QApplication::setPalette(paletteOf(scheme));
    PressFixture f;
    f.form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.Handle()));
    f.press("3");
    QTRY_COMPARE(memoGrid(f.form)->content().characterCount(),
                 qsizetype(pictureOfSide(3).join('\n').size()));
    const KeptOnFailure window {f.form.Handle()->grab().toImage()};
    const QImage picture =
        memoGrid(f.form)->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Inside the text field's frame.
    const QImage side =
        f.form.Edit1->Handle()
            ->grab()
            .toImage()
            .convertToFormat(QImage::Format_RGB32)
            .copy(QRect(QPoint(0, 0), f.form.Edit1->Handle()->size()).adjusted(3, 3, -3, -3));
    QCOMPARE(mostOf(picture), scheme.base);
    QCOMPARE_GT(pixelsOf(picture, scheme.text), 50);
    QCOMPARE(mostOf(side), scheme.base);
    QCOMPARE_LT(nearest(side, scheme.text), apart(scheme.text, scheme.base) / 4);
}

QTEST_MAIN(TestColours)
#include "test_colours.moc"
