#include "grid_support.h"
#include "main_form/main_form.h"
#include "press_fixture.h"
#include "vcl/extctrls.h"
#include "vcl/grid/text_grid.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <cstdlib>
#include <map>

namespace {

QRect rectOf(const TControl *control)
{
    const TBounds b = control->BoundsRect();
    return {b.Left, b.Top, b.Width, b.Height};
}

// The application's style and style sheet as the other tests find them, however a test that
// changes them ends.
class AppearanceRestorer
{
public:
    ~AppearanceRestorer()
    {
        qApp->setStyleSheet(styleSheet);
        QApplication::setStyle(style);
    }

private:
    QString style = QApplication::style()->name();
    QString styleSheet = qApp->styleSheet();
};

// The controls that take the form's font and draw in another face or size, each with what it
// draws in.
QStringList notInTheFormsFont(const TForm1 &form)
{
    const QFontInfo formFont = form.Handle()->fontInfo();
    const std::map<QString, TControl *> controls {
        {"Label1", form.Label1}, {"Edit1", form.Edit1}, {"Button1", form.Button1}};
    QStringList wrong;
    for (const auto &[name, control] : controls) {
        const QFontInfo info = control->Handle()->fontInfo();
        if (info.pixelSize() != formFont.pixelSize() || info.family() != formFont.family())
            wrong << QString("%1 in %2 px %3").arg(name).arg(info.pixelSize()).arg(info.family());
    }
    if (!wrong.isEmpty())
        wrong
            << QString("not the form's %1 px %2").arg(formFont.pixelSize()).arg(formFont.family());
    return wrong;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void settings();
    void propertiesReadBackAndChangeTheControls();
    void controlsFitTheClientAreaWithoutOverlap();
    void fonts_data();
    void fonts();
    void fontChangesReachTheControlsWithoutTheirOwn_data();
    void fontChangesReachTheControlsWithoutTheirOwn();
    void tabOrderAndNoDefaultButton();
    void keysPressOnlyTheFocusedButton_data();
    void keysPressOnlyTheFocusedButton();
    void enterIsNotTaken_data();
    void enterIsNotTaken();
    void memoIsReadOnlyAndScrolls();
    void memoFollowsTheWindow();
    void widePicturesScrollToEveryColumn();

private:
    bool showFormWith(const QString &style, const QString &styleSheet);

    std::unique_ptr<TForm1> form;
};

void TestMainWindow::init()
{
    form = std::make_unique<TForm1>(nullptr);
}

void TestMainWindow::cleanup()
{
    form.reset();
}

// A new form, shown under the style (the platform's if empty) and the application style sheet:
// style sheets settle fonts as the widgets are polished, at the latest when first shown.
bool TestMainWindow::showFormWith(const QString &style, const QString &styleSheet)
{
    form.reset();
    if (!style.isEmpty() && !QApplication::setStyle(style))
        return false;
    qApp->setStyleSheet(styleSheet);
    form = std::make_unique<TForm1>(nullptr);
    form->Show();
    return QTest::qWaitForWindowExposed(form->Handle());
}

void TestMainWindow::settings()
{
    QWidget *window = form->Handle();
    QCOMPARE(window->windowTitle(), "STOP Sign");
    QCOMPARE(window->size(), QSize(321, 294));
    QCOMPARE(window->pos(), QPoint(397, 282));

    QCOMPARE(rectOf(form->Label1), QRect(8, 16, 257, 13));
    QCOMPARE(rectOf(form->Edit1), QRect(272, 16, 33, 21));
    QCOMPARE(rectOf(form->Button1), QRect(8, 32, 153, 25));
    QCOMPARE(rectOf(form->Memo1), QRect(0, 69, 321, 225));

    QCOMPARE(form->Label1->Caption(), "How many points must have one side of the octagon ?");
    QCOMPARE(form->Button1->Caption(), "Draw the STOP sign");
    QCOMPARE(form->Edit1->Text(), "4");
    QCOMPARE(form->Memo1->Lines()->Count(), 0);
    QCOMPARE(memoGrid(*form)->content().characterCount(), 0);

    // The four shown are children of the form, in the order of its description; so is the
    // notice for screen readers, which is never shown.
    const QList<QWidget *> children = window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    QList<QWidget *> shown;
    std::ranges::copy_if(children, std::back_inserter(shown),
                         [](const QWidget *child) { return !child->isHidden(); });
    const QList<QWidget *> expected {form->Label1->Handle(), form->Memo1->Handle(),
                                     form->Button1->Handle(), form->Edit1->Handle()};
    QCOMPARE(shown, expected);
    QCOMPARE(children.size(), expected.size() + 1);
    QVERIFY(children.contains(form->StatusNotice()->Handle()));
}

void TestMainWindow::controlsFitTheClientAreaWithoutOverlap()
{
    const QRect client = form->Handle()->rect();
    const QList<QRect> rects {rectOf(form->Label1), rectOf(form->Edit1), rectOf(form->Button1),
                              rectOf(form->Memo1)};
    const QStringList names {"Label1", "Edit1", "Button1", "Memo1"};
    for (qsizetype i = 0; i < rects.size(); ++i) {
        QVERIFY2(client.contains(rects[i]), qPrintable(names[i] + " sticks out"));
        for (qsizetype j = i + 1; j < rects.size(); ++j)
            QVERIFY2(!rects[i].intersects(rects[j]),
                     qPrintable(names[i] + " overlaps " + names[j]));
    }
}

void TestMainWindow::fonts_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("styleSheet");
    // A sheet of colours only, as a user's dark theme might be: it says nothing of fonts, so the
    // form's must still reach its controls.
    const QString colours = "QWidget { background: #202020; color: #e0e0e0; }";
    QTest::newRow("the platform's style") << QString() << QString();
    QTest::newRow("fusion") << "fusion" << QString();
    QTest::newRow("windows") << "windows" << QString();
    QTest::newRow("a style sheet of colours") << QString() << colours;
    QTest::newRow("fusion and a style sheet") << "fusion" << colours;
    QTest::newRow("windows and a style sheet") << "windows" << colours;
}

// Each control draws in the font its description gives, whatever style and style sheet the user
// started the program with.
void TestMainWindow::fonts()
{
    QFETCH(QString, style);
    QFETCH(QString, styleSheet);
    const AppearanceRestorer restorer;
    QVERIFY(showFormWith(style, styleSheet));

    QCOMPARE(form->Handle()->fontInfo().pixelSize(), 11);
    const QStringList wrong = notInTheFormsFont(*form);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
    auto *label = qobject_cast<QLabel *>(form->Label1->Handle());
    QCOMPARE_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
    QCOMPARE_LE(label->fontMetrics().height(), label->height());
    QCOMPARE(form->Button1->Handle()->font(), form->Handle()->font());
    QCOMPARE(form->Edit1->Handle()->font(), form->Handle()->font());

    const QFont memoFont = memoGrid(*form)->font();
    const QFontInfo memoInfo(memoFont);
    QVERIFY2(memoInfo.fixedPitch(), qPrintable(memoInfo.family()));
    QCOMPARE(memoInfo.pixelSize(), 12);
    const QFontMetricsF metrics(memoFont);
    QCOMPARE(metrics.horizontalAdvance("*"), metrics.horizontalAdvance("S"));
    QCOMPARE(metrics.horizontalAdvance("*"), metrics.horizontalAdvance(" "));
}

void TestMainWindow::fontChangesReachTheControlsWithoutTheirOwn_data()
{
    fonts_data();
}

// A new font for the form reaches every control that takes the form's, and not the picture box,
// which has its own.
void TestMainWindow::fontChangesReachTheControlsWithoutTheirOwn()
{
    QFETCH(QString, style);
    QFETCH(QString, styleSheet);
    const AppearanceRestorer restorer;
    QVERIFY(showFormWith(style, styleSheet));

    form->SetFont({.Name = "MS Sans Serif", .Height = -14});
    QCoreApplication::processEvents();
    QCOMPARE(form->Handle()->fontInfo().pixelSize(), 14);
    const QStringList wrong = notInTheFormsFont(*form);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
    QCOMPARE(memoGrid(*form)->fontInfo().pixelSize(), 12);
}

void TestMainWindow::tabOrderAndNoDefaultButton()
{
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form->Handle()));
    QTRY_COMPARE(QApplication::focusWidget(), form->Memo1->Handle());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->Button1->Handle());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->Edit1->Handle());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->Memo1->Handle());
    QCOMPARE(form->Label1->Handle()->focusPolicy(), Qt::NoFocus);

    auto *button = qobject_cast<QPushButton *>(form->Button1->Handle());
    QVERIFY(!button->isDefault());
    QVERIFY(!button->autoDefault());

    // Enter in the text box does not press the button.
    int presses = 0;
    form->Button1->OnClick = [&](TObject *) { ++presses; };
    QTest::keyClick(form->Edit1->Handle(), Qt::Key_Return);
    QTest::keyClick(form->Memo1->Handle(), Qt::Key_Return);
    QCOMPARE(presses, 0);
}

void TestMainWindow::keysPressOnlyTheFocusedButton_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("presses");
    const int none = Qt::NoModifier, keypad = Qt::KeypadModifier;
    QTest::newRow("Enter on the button") << "Button1" << int(Qt::Key_Return) << none << 1;
    QTest::newRow("keypad Enter on the button") << "Button1" << int(Qt::Key_Enter) << keypad << 1;
    QTest::newRow("Space on the button") << "Button1" << int(Qt::Key_Space) << none << 1;
    QTest::newRow("Enter in the text box") << "Edit1" << int(Qt::Key_Return) << none << 0;
    QTest::newRow("keypad Enter in the text box") << "Edit1" << int(Qt::Key_Enter) << keypad << 0;
    QTest::newRow("Enter in the picture box") << "Memo1" << int(Qt::Key_Return) << none << 0;
    QTest::newRow("keypad Enter in the picture box")
        << "Memo1" << int(Qt::Key_Enter) << keypad << 0;
}

// Each key goes to the control that has the focus, and on to the window if the control leaves
// it, as the user's keys do.
void TestMainWindow::keysPressOnlyTheFocusedButton()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, presses);
    const std::map<QString, TControl *> controls {
        {"Button1", form->Button1}, {"Edit1", form->Edit1}, {"Memo1", form->Memo1}};
    QWidget *focused = controls.at(focus)->Handle();

    int pressed = 0;
    form->Button1->OnClick = [&](TObject *Sender) {
        ++pressed;
        form->Button1Click(Sender);
    };
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form->Handle()));
    focused->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focused);

    QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(pressed, presses);
    QCOMPARE(form->Memo1->Lines()->Count(), presses ? 10 : 0);
}

// Enter in the picture box is the form's, and the form leaves it alone: the button is not
// pressed.
void TestMainWindow::enterIsNotTaken_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

void TestMainWindow::enterIsNotTaken()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form->Handle()));
    int presses = 0;
    form->Button1->OnClick = [&](TObject *) { ++presses; };
    QWidget *memo = form->Memo1->Handle();
    memo->setFocus();
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    QCoreApplication::sendEvent(memo, &press);
    QVERIFY(!press.isAccepted());
    QTest::keyClick(memo, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCoreApplication::processEvents();
    QCOMPARE(presses, 0);
    QCOMPARE(form->Memo1->Lines()->Count(), 0);
}

void TestMainWindow::memoIsReadOnlyAndScrolls()
{
    vcl::TextGrid *memo = memoGrid(*form);
    QVERIFY(memo);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(memo->isCentred());

    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form->Handle()));
    form->Button1->Click();
    QCoreApplication::processEvents();
    const QString all = allText(*memo);
    QCOMPARE(all.split(u'\n').size(), 10);

    QTest::keyClick(memo, Qt::Key_X);
    QTest::keyClick(memo, Qt::Key_Delete);
    QCOMPARE(allText(*memo), all);
    QCOMPARE(all.left(10), "   ****   ");

    memo->selectAll();
    QCOMPARE(memo->selectedText().size(), 10 * 10 + 9);
}

// What the description set reads back from the controls, and each setter changes what the user
// sees: a caption its text, anchors alone where the control goes as the window is resized.
void TestMainWindow::propertiesReadBackAndChangeTheControls()
{
    QCOMPARE(form->Memo1->Align(), alBottom);
    QCOMPARE(form->Memo1->Anchors(), TAnchors(akLeft | akTop | akRight | akBottom));
    QCOMPARE(form->Button1->Align(), alNone);
    QCOMPARE(form->Button1->Anchors(), TAnchors(akLeft | akTop));
    QCOMPARE(form->Memo1->TabOrder(), 0);
    QCOMPARE(form->Edit1->TabOrder(), 2);
    QCOMPARE(form->Label1->TabOrder(), -1);
    QCOMPARE(form->Label1->FocusControl(), form->Edit1);
    QCOMPARE(form->Memo1->Font().Name, "Terminal");
    QCOMPARE(form->Memo1->Font().Height, -12);
    // A control without a font of its own reads its parent's.
    QCOMPARE(form->Label1->Font().Name, "MS Sans Serif");
    QCOMPARE(form->Label1->Font().Height, -11);

    form->Label1->SetCaption("Side?");
    QCOMPARE(form->Label1->Caption(), "Side?");
    QCOMPARE(qobject_cast<QLabel *>(form->Label1->Handle())->text(), "Side?");
    form->Button1->SetCaption("Draw");
    QCOMPARE(form->Button1->Caption(), "Draw");
    QCOMPARE(qobject_cast<QPushButton *>(form->Button1->Handle())->text(), "Draw");
    form->Label1->SetFocusControl(nullptr);
    QCOMPARE(form->Label1->FocusControl(), nullptr);
    QCOMPARE(qobject_cast<QLabel *>(form->Label1->Handle())->buddy(), nullptr);

    // A hidden window hears of no resize.
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form->Handle()));
    form->Button1->SetAnchors(akRight | akBottom);
    QCOMPARE(form->Button1->Anchors(), TAnchors(akRight | akBottom));
    form->Handle()->resize(421, 394);
    QCOMPARE(rectOf(form->Button1), QRect(108, 132, 153, 25));
    form->Memo1->SetAlign(alNone);
    form->Memo1->SetAnchors(akLeft | akTop);
    form->Handle()->resize(321, 294);
    QCOMPARE(rectOf(form->Memo1), QRect(0, 69, 321, 225));
    QCOMPARE(rectOf(form->Button1), QRect(8, 32, 153, 25));
    form->Handle()->resize(421, 394);
    QCOMPARE(rectOf(form->Memo1), QRect(0, 69, 321, 225));
}

void TestMainWindow::memoFollowsTheWindow()
{
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form->Handle()));
    form->Handle()->resize(500, 400);
    QCOMPARE(rectOf(form->Memo1), QRect(0, 69, 500, 331));
    QCOMPARE(rectOf(form->Edit1), QRect(272, 16, 33, 21));
    form->Handle()->resize(321, 294);
    QCOMPARE(rectOf(form->Memo1), QRect(0, 69, 321, 225));
}

// A picture wider than the box is shown from its left edge, and the scroll range reaches its
// right edge; a narrow one drawn after it is centred again.
void TestMainWindow::widePicturesScrollToEveryColumn()
{
    vcl::TextGrid *memo = memoGrid(*form);
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form->Handle()));
    // The text's own margin, where the first column of a picture shown from the left starts.
    const int margin = 4;

    form->Edit1->SetText("40");
    form->Button1->Click();
    QCoreApplication::processEvents();
    const int rowWidth = memo->cellSize().width() * 118;
    QScrollBar *bar = memo->horizontalScrollBar();
    QCOMPARE_GE(bar->maximum() + memo->viewport()->width(), rowWidth);
    bar->setValue(0);
    QCOMPARE(memo->cellRect({0, 0}).left(), margin);
    bar->setValue(bar->maximum());
    QCOMPARE_LT(memo->cellRect({0, 117}).right(), memo->viewport()->width());

    form->Edit1->SetText("4");
    form->Button1->Click();
    QCoreApplication::processEvents();
    const int left = memo->cellRect({3, 0}).left();
    const int right = memo->viewport()->width() - 1 - memo->cellRect({3, 9}).right();
    QVERIFY2(std::abs(left - right) <= 1, qPrintable(QString("%1 and %2").arg(left).arg(right)));
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
