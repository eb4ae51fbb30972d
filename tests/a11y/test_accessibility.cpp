/*
 * Checks what a screen reader is given for the form, its message dialogs, its notification after a
 * draw and its text grid, through Qt's accessibility interfaces and events. Tests of the form use
 * the TForm1 that init() makes and cleanup() destroys around a data row, while tests of the grid
 * alone build a GridFixture, whose four fixed rows give the offsets in the data tables.
 * AccessibilityRecorder keeps events where static calls reach them, so a test makes a recorder
 * just before the action it watches and reads the events afterwards. A message dialog blocks the
 * code that opens it, so onNextDialog has to be called before the press or ShowMessage that brings
 * the dialog up.
 */
#include "accessibility_recorder.h"
#include "failed_at.h"
#include "grid_support.h"
#include "main_form/main_form.h"
#include "message_recorder.h"
#include "press_fixture.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/grid/accessible.h"
#include "vcl/grid/text_grid.h"
#include "vcl/qt/application_title.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

using vcl::GridPosition;

namespace {

// What a screen reader is told of the dialog now up, taken before it closes with Enter.
struct Alert
{
    QAccessible::Role role = QAccessible::NoRole;
    QString name, description;
    // One string per child, in child order, as role and name: "StaticText: Incorrect value", then
    // "Button: OK".
    QStringList children;
    // The dialog's own events from when the recorder was made, or from the dialog before, up to
    // the moment just before it is closed.
    QStringList events;
    // The message as the OK button's label, and the control the message labels, by their
    // relations.
    QStringList labelsOfOk;
    QStringList labelledByMessage;
};

// Takes what relations() returns and keeps the name of the object at the other end of each
// relation, dropping the relation flags, which the caller already chose by its argument.
QStringList namesOf(const QList<std::pair<QAccessibleInterface *, QAccessible::Relation>> &related)
{
    QStringList names;
    for (const auto &[other, relation] : related)
        names << other->text(QAccessible::Name);
    return names;
}

// Arranges for the next modal dialog to be looked at and closed. It returns at once: the zero
// timer fires only when an event loop runs, which is the dialog's own while its opener is blocked.
// Call it before the code that opens the dialog, with nothing between that runs the event loop, or
// the timer fires while no dialog is up and the QVERIFY below fails.
void onNextDialog(std::function<void(const Alert &)> check)
{
    // The check is moved into the timer's function because it is called after onNextDialog has
    // returned. What it captures by reference must still be alive then, which holds while the test
    // is blocked in the call that opened the dialog.
    QTimer::singleShot(0, [check = std::move(check)] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // The QVERIFY and QFAIL macros return from this function only. The failure is recorded,
        // but the test that called onNextDialog carries on.
        QVERIFY(dialog);
        QAccessibleInterface *alert = QAccessible::queryAccessibleInterface(dialog);
        Alert seen;
        seen.role = alert->role();
        seen.name = alert->text(QAccessible::Name);
        seen.description = alert->text(QAccessible::Description);
        for (int i = 0; i < alert->childCount(); ++i) {
            const QAccessibleInterface *child = alert->child(i);
            // Gives the enumerator's name rather than its number, so that expected children can be
            // written as plain text.
            seen.children << QString::fromLatin1(
                                 QMetaEnum::fromType<QAccessible::Role>().valueToKey(
                                     child->role())) +
                    ": " + child->text(QAccessible::Name);
            // Relations are asked for by what the other end is to this child: Label finds what
            // labels the button, and Labelled, below, finds what the message is the label of.
            // Reading both shows that the link holds from either side.
            if (child->role() == QAccessible::Button)
                seen.labelsOfOk = namesOf(child->relations(QAccessible::Label));
            if (child->role() == QAccessible::StaticText)
                seen.labelledByMessage = namesOf(child->relations(QAccessible::Labelled));
        }
        seen.events = AccessibilityRecorder::namesFor(dialog);
        // The next dialog may be made where this one was: its events must be its own.
        AccessibilityRecorder::clear();
        // Runs while the dialog is still open. The check may itself call onNextDialog: that timer
        // is queued before Enter closes this dialog, so it is waiting when the next one starts its
        // event loop.
        check(seen);
        QTest::keyClick(dialog, Qt::Key_Return);
        // If Enter did not close the dialog, its opener would stay blocked and the test would
        // hang. The dialog is rejected first, because QFAIL returns.
        if (dialog->isVisible()) {
            dialog->reject();
            QFAIL("the dialog stayed open");
        }
    });
}

// What Orca shows of a notification on a braille display, and keeps in its list of them: the
// texts inside it that are showing and are not already in its name, which it speaks first.
QString brailledText(const QAccessibleInterface *notification)
{
    const QString name = notification->text(QAccessible::Name);
    QStringList texts;
    for (int i = 0; i < notification->childCount(); ++i) {
        const QAccessibleInterface *child = notification->child(i);
        const QString text = child->text(QAccessible::Name);
        if (child->role() == QAccessible::StaticText && !child->state().invisible &&
            !text.isEmpty() && !name.contains(text))
            texts << text;
    }
    // Joined with no separator, so two showing texts would run together; a notification with
    // nothing to add gives an empty string.
    return texts.join(QString());
}

// Picks a control in the table of controls(), where it travels as an int and is cast back. A new
// enumerator needs its case in widgetOf.
enum Control { Form, Label, Edit, Button, Memo };

QWidget *widgetOf(const TForm1 &form, Control control)
{
    switch (control) {
    case Form:
        return form.Handle();
    case Label:
        return form.Label1->Handle();
    case Edit:
        return form.Edit1->Handle();
    case Button:
        return form.Button1->Handle();
    case Memo:
        return form.Memo1->Handle();
    }
    // Reached only by a value that is no enumerator; Qt has no accessible interface for a null
    // object, so controls() then fails its QVERIFY.
    return nullptr;
}

// A grid of its own with rows of unequal lengths, an empty one and a word, shown with every
// row in view, and what a screen reader is handed for it. Its offsets:
//   row 0 "ab cd"       0..4, its "\n" 5
//   row 1 ""            its "\n" 6
//   row 2 "*  STOP  *"  7..16, its "\n" 17
//   row 3 "xyz"         18..20; 21 characters in all
struct GridFixture
{
    // Declared before the grid, so it is destroyed after it: the grid is given the address of
    // these lines. A test that changes them calls linesChanged() afterwards.
    Lines lines {"ab cd", "", "*  STOP  *", "xyz"};
    vcl::TextGrid grid;
    QAccessibleInterface *accessible = nullptr;
    QAccessibleTextInterface *text = nullptr;

    GridFixture()
    {
        // Comes before the query below, because Qt keeps the interface it first makes for an
        // object and hands out the same one from then on.
        vcl::TextGridAccessible::install();
        grid.setLines(&lines);
        grid.resize(400, 300);
        grid.show();
        // Both pointers stay null if the grid has no interface, or no text in it;
        // gridIsReadOnlyMultiLineText is the test that checks them.
        accessible = QAccessible::queryAccessibleInterface(&grid);
        if (accessible)
            text = accessible->textInterface();
    }
};

// Which of the three calls of Qt's text interface readPiece makes: the piece holding the offset,
// the one before that, or the one after.
enum Piece { At, Before, After };

// What a screen reader reads as "the line at", "the word before"...: the text and its offsets.
struct Read
{
    QString text;
    // The end is one past the last character. A piece that does not exist beside a valid offset is
    // an empty range at the edge of the text, such as 21..21, while an offset outside the text is
    // expected to give -1 and -1.
    int start = -1, end = -1;

    friend bool operator==(const Read &, const Read &) = default;
};

// Puts the three calls behind one signature, so that a table row can choose among them, and
// gathers the returned text and the two offsets written through pointers into one value to
// compare.
Read readPiece(const QAccessibleTextInterface &text, Piece piece, int offset,
               QAccessible::TextBoundaryType boundary)
{
    Read read;
    switch (piece) {
    case At:
        read.text = text.textAtOffset(offset, boundary, &read.start, &read.end);
        break;
    case Before:
        read.text = text.textBeforeOffset(offset, boundary, &read.start, &read.end);
        break;
    case After:
        read.text = text.textAfterOffset(offset, boundary, &read.start, &read.end);
        break;
    }
    return read;
}

} // namespace

// Lets both types be columns of a test table. The macro specialises a Qt template, so it stands
// outside the unnamed namespace, and it has to come before the first addColumn or QFETCH that uses
// the type.
Q_DECLARE_METATYPE(Piece)
Q_DECLARE_METATYPE(Read)

namespace QTest {
// QCOMPARE calls this to print both sides when they differ, for example "cd" 3..5. Qt Test frees
// the result with delete[], so it has to be allocated by qstrdup.
template<> char *toString(const Read &read)
{
    QString shown = read.text;
    // Shown as a backslash and an n, so that a piece with a newline stays on one line of the log
    // and the newline can be seen.
    shown.replace(u'\n', QStringLiteral("\\n"));
    return qstrdup(QStringLiteral("\"%1\" %2..%3")
                       .arg(shown)
                       .arg(read.start)
                       .arg(read.end)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row, with init() and cleanup()
// around each run.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void textBoxIsLabelledByThePrompt();
    void accessibleTexts();

    void messageIsAnAlert_data();
    void messageIsAnAlert();
    void badTextGivesTwoAlertsInOrder();
    void drawIsToldOnceAsANotification_data();
    void drawIsToldOnceAsANotification();

    void gridIsReadOnlyMultiLineText();
    void gridBarsAreThereWhenTheyScroll_data();
    void gridBarsAreThereWhenTheyScroll();
    void gridCountsTheNewlinesBetweenRows_data();
    void gridCountsTheNewlinesBetweenRows();
    void gridTextOfARange_data();
    void gridTextOfARange();
    void gridPieceAtAnOffset_data();
    void gridPieceAtAnOffset();
    void gridCaretReadAndSet_data();
    void gridCaretReadAndSet();
    void gridSelectionReadAndSet_data();
    void gridSelectionReadAndSet();
    void gridCharacterRectsAndPoints();
    void gridScrollsARangeIntoView_data();
    void gridScrollsARangeIntoView();
    void gridEventsOfTheKeys_data();
    void gridEventsOfTheKeys();
    void boxSendsOneTextChangePerCommand_data();
    void boxSendsOneTextChangePerCommand();

private:
    // A fresh form for each run, so a side typed or a picture drawn in one does not reach the
    // next. The tests with a GridFixture leave it alone, and boxSendsOneTextChangePerCommand
    // presses the form of its PressFixture instead.
    std::unique_ptr<TForm1> form;
};

// Waits up to 10 seconds with the event loop running. If it fails, Qt Test runs none of the tests,
// rather than letting them fail one by one for want of events.
void TestAccessibility::initTestCase()
{
    // Qt sends accessibility events only while a screen reader or the desktop has switched
    // accessibility on; this test runs on a private desktop that has.
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
}

void TestAccessibility::init()
{
    form = std::make_unique<TForm1>(nullptr);
}

// Runs after a failed test too. Without it init() would build the next form before the assignment
// destroyed the old one, and two would exist for a moment.
void TestAccessibility::cleanup()
{
    form.reset();
}

void TestAccessibility::controls_data()
{
    QTest::addColumn<int>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("focusable");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("multiLine");

    // Expected twice: as the label's own name, and as the name of the text box, which takes it
    // from its label and not from its content.
    const QString prompt = "How many points must have one side of the octagon ?";
    QTest::newRow("the main window: a frame named by its caption")
        << int(Form) << QAccessible::Window << "STOP Sign" << false << false << false;
    QTest::newRow("the prompt: a label")
        << int(Label) << QAccessible::StaticText << prompt << false << true << false;
    QTest::newRow("the text box: text named by the prompt")
        << int(Edit) << QAccessible::EditableText << prompt << true << false << false;
    QTest::newRow("the button: a push button")
        << int(Button) << QAccessible::Button << "Draw the STOP sign" << true << false << false;
    QTest::newRow("the picture box: read-only multi-line text named by what it shows")
        << int(Memo) << QAccessible::EditableText << "STOP sign" << true << true << true;
}

void TestAccessibility::controls()
{
    QFETCH(int, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(bool, focusable);
    QFETCH(bool, readOnly);
    QFETCH(bool, multiLine);

    form->Show();
    // The controls count as invisible until the window is on the screen, and the check of
    // state.invisible below depends on that.
    QVERIFY(QTest::qWaitForWindowExposed(form->Handle()));
    QAccessibleInterface *accessible =
        QAccessible::queryAccessibleInterface(widgetOf(*form, Control(control)));
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    const QAccessible::State state = accessible->state();
    // The members of QAccessible::State are one-bit fields of an integer type; the cast gives
    // QCOMPARE the same type on both sides.
    QCOMPARE(bool(state.focusable), focusable);
    QCOMPARE(bool(state.readOnly), readOnly);
    QCOMPARE(bool(state.multiLine), multiLine);
    QVERIFY(!state.invisible);
    // The four controls hang directly from the form. The form is left out, as it is the top of the
    // tree and cannot be its own parent.
    if (control != Form)
        QCOMPARE(accessible->parent()->object(), form->Handle());
}

// Follows the link from the text box to the prompt and back, and compares the widgets themselves,
// since equal names alone would not prove a relation. QCOMPARE returns on failure, so front() is
// not reached with an empty list.
void TestAccessibility::textBoxIsLabelledByThePrompt()
{
    QAccessibleInterface *edit = QAccessible::queryAccessibleInterface(form->Edit1->Handle());
    const auto labels = edit->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.front().first->object(), form->Label1->Handle());
    QAccessibleInterface *label = QAccessible::queryAccessibleInterface(form->Label1->Handle());
    const auto labelled = label->relations(QAccessible::Labelled);
    QCOMPARE(labelled.size(), 1);
    QCOMPARE(labelled.front().first->object(), form->Edit1->Handle());
}

void TestAccessibility::accessibleTexts()
{
    // Draws without typing anything: the form's description starts the text box with "4".
    form->Button1->Click();
    QCoreApplication::processEvents();
    const auto text = [](TControl *control, QAccessible::Text kind) {
        return QAccessible::queryAccessibleInterface(control->Handle())->text(kind);
    };
    QCOMPARE(text(form->Label1, QAccessible::Name),
             QString::fromStdString(form->Label1->Caption()));
    QCOMPARE(text(form->Button1, QAccessible::Name), "Draw the STOP sign");
    // The content of the text box is its value, kept apart from its name, which is the prompt.
    QCOMPARE(text(form->Edit1, QAccessible::Value), "4");
    // The text box is announced with the prompt, its label.
    QCOMPARE(text(form->Edit1, QAccessible::Name), QString::fromStdString(form->Label1->Caption()));
    const auto labels =
        QAccessible::queryAccessibleInterface(form->Edit1->Handle())->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.front().first->object(), form->Label1->Handle());
    QAccessibleInterface *memo = QAccessible::queryAccessibleInterface(form->Memo1->Handle());
    QVERIFY(memo->textInterface());
    // The top row for side 4 is 3 spaces, 4 asterisks and 3 spaces, 10 characters at offsets 0 to
    // 9. The end, 10, is exclusive, so the row's newline is left out.
    QCOMPARE(memo->textInterface()->text(0, 10), "   ****   ");
}

// The first three rows spell out the form's messages, numbers included, so a change to
// SmallestSide or LargestSide has to be made here as well.
void TestAccessibility::messageIsAnAlert_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("bad text") << "Incorrect value";
    QTest::newRow("too small") << "Remember: The smallest side must be 3";
    QTest::newRow("too large") << "Remember: The largest side must be 2000";
    // A QLabel with a buddy reads an ampersand as the mark of a shortcut and "&&" as a single one.
    // The message must come back character for character all the same.
    QTest::newRow("ampersands, no mnemonic") << "Salt & pepper && &more &";
}

// An alert whose message labels its OK button: a screen reader speaks the message with the
// focus on OK, which it presents however the dialog was opened, and only there. A description
// of the same text would be spoken a second time.
void TestAccessibility::messageIsAnAlert()
{
    QFETCH(QString, message);
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form->Handle()));
    // Made once the form is on the screen, so that the events of showing it are not recorded.
    AccessibilityRecorder recorder;
    // Set at the end of the callback, so it also catches a callback that never ran or one that
    // left early at a failed comparison.
    bool shown = false;
    onNextDialog([&](const Alert &alert) {
        QCOMPARE(alert.role, QAccessible::AlertMessage);
        QCOMPARE(alert.name, vcl::applicationTitle());
        QCOMPARE(alert.description, QString());
        QCOMPARE(alert.children, (QStringList {"StaticText: " + message, "Button: OK"}));
        QCOMPARE(alert.labelsOfOk, QStringList {message});
        QCOMPARE(alert.labelledByMessage, QStringList {"OK"});
        QCOMPARE(alert.events.count("Alert"), 1);
        shown = true;
    });
    // Blocks until onNextDialog has closed the dialog, so the callback is finished before the next
    // line and its references to local variables are still good.
    ShowMessage(message.toStdString());
    QVERIFY(shown);
}

void TestAccessibility::badTextGivesTwoAlertsInOrder()
{
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form->Handle()));
    AccessibilityRecorder recorder;
    QStringList spoken;
    // The inner onNextDialog stands first but only queues its check. The first message is
    // therefore added to the list before the second dialog opens, and the list ends up in the
    // order the user meets the messages.
    onNextDialog([&](const Alert &first) {
        onNextDialog([&](const Alert &second) {
            spoken << second.labelsOfOk;
            QCOMPARE(second.events.count("Alert"), 1);
        });
        spoken << first.labelsOfOk;
        QCOMPARE(first.events.count("Alert"), 1);
    });
    form->Edit1->SetText("abc");
    // Returns only after both dialogs have been closed, so the list is complete when it is
    // compared.
    form->Button1->Click();
    QCOMPARE(spoken, (QStringList {"Incorrect value", "Remember: The smallest side must be 3"}));
}

void TestAccessibility::drawIsToldOnceAsANotification_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("told");
    // A side of n gives 3n - 2 rows: 13 for 5, 7 for 3 and 5998 for 2000. The list has one entry
    // for each showing of the notification, so the empty lists below mean that it is not shown.
    QTest::newRow("side 5") << "5" << QStringList {"13 rows drawn"};
    QTest::newRow("side 3") << "3" << QStringList {"7 rows drawn"};
    QTest::newRow("side 2000") << "2000" << QStringList {"5998 rows drawn"};
    QTest::newRow("bad text, two messages") << "abc" << QStringList {};
    QTest::newRow("a side too large, a message") << "2001" << QStringList {};
}

// A screen reader speaks a notification as it is shown: after a draw, one is shown to it, its
// text the picture's size, spoken once and put on a braille display, with the focus left where
// it was; nothing after a press that brings a message, nor when the window is active again.
void TestAccessibility::drawIsToldOnceAsANotification()
{
    QFETCH(QString, text);
    QFETCH(QStringList, told);

    QStringList messages;
    // Click() has to return by itself here, as no onNextDialog is waiting to close a dialog. The
    // list is declared first, so it outlives the recorder that fills it.
    const MessageRecorder noDialogs(messages);
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form->Handle()));
    QWidget *button = form->Button1->Handle();
    // Focus is put on the button before the press, so the later comparison shows whether the draw
    // moved it.
    button->setFocus();
    QTRY_VERIFY(button->hasFocus());
    QWidget *notice = form->StatusNotice()->Handle();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(notice);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Notification);

    // Made after the window is shown and focused, so that only the events of the press count.
    const AccessibilityRecorder recorder;
    form->Edit1->SetText(text.toStdString());
    form->Button1->Click();
    QStringList heard, brailled;
    // One pass per show event, so a notification shown twice gives two entries and fails against
    // the single one expected. The text is read after the press, not at the time of each event.
    for (qsizetype i = 0; i < AccessibilityRecorder::of(notice, QAccessible::ObjectShow).size();
         ++i) {
        // Speech is the name followed by the braille text. Both lists are compared with the same
        // expected text, so the name has to be blank: with "13 rows drawn" in both the name and a
        // child, brailledText would leave the child out and its list would not match.
        heard << (accessible->text(QAccessible::Name) + u' ' + brailledText(accessible)).trimmed();
        brailled << brailledText(accessible);
    }
    QCOMPARE(heard, told);
    QCOMPARE(brailled, told);
    // A press ends in exactly one of two ways: a notification and no message, or a message and no
    // notification.
    QCOMPARE(messages.isEmpty(), !told.isEmpty());
    QCOMPARE(QApplication::focusWidget(), button);
    // Never on the screen, nor among what a screen reader's review of the window reads.
    QVERIFY(notice->isHidden());
    QVERIFY(accessible->state().invisible);

    // Forgets the press, so that the count at the end covers only the change of windows. A second
    // window has to take the activation first, or the form could not become active again.
    AccessibilityRecorder::clear();
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form->Handle()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form->Handle()));
    QCOMPARE(AccessibilityRecorder::of(notice, QAccessible::ObjectShow).size(), 0);
}

void TestAccessibility::gridBarsAreThereWhenTheyScroll_data()
{
    QTest::addColumn<QString>("side");
    QTest::addColumn<QStringList>("bars");
    QTest::newRow("nothing drawn") << "" << QStringList {};
    // Side n gives 3n - 2 rows, and its top row is 3n - 2 characters long: 10 for side 4, 28 for
    // side 10 and 298 for side 100. The expected names are in alphabetical order, because the test
    // sorts what it finds.
    QTest::newRow("side 4, all in view") << "4" << QStringList {};
    QTest::newRow("side 10, taller than the view") << "10" << QStringList {"vertical"};
    QTest::newRow("side 100, wider too") << "100" << QStringList {"horizontal", "vertical"};
}

// The box's bars are always shown, but a screen reader's review of the window reads one with
// nothing to scroll as "blank": the box has them as children only while they can scroll.
void TestAccessibility::gridBarsAreThereWhenTheyScroll()
{
    QFETCH(QString, side);
    QFETCH(QStringList, bars);

    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form->Handle()));
    if (!side.isEmpty()) {
        form->Edit1->SetText(side.toStdString());
        form->Button1->Click();
    }
    // Lets whatever the draw left queued take effect before the children are counted.
    QCoreApplication::processEvents();
    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(form->Memo1->Handle());
    QVERIFY(box);
    QStringList found;
    for (int i = 0; i < box->childCount(); ++i) {
        QAccessibleInterface *child = box->child(i);
        QVERIFY(child);
        // The two ways of walking the tree have to agree, also when a bar has been left out and
        // the children after it have moved up.
        QCOMPARE(box->indexOfChild(child), i);
        // A scroll area keeps each bar inside a container widget, so the bars are looked for one
        // level below the box's children.
        for (int j = 0; j < child->childCount(); ++j) {
            const auto *bar = qobject_cast<const QScrollBar *>(child->child(j)->object());
            if (bar && child->child(j)->role() == QAccessible::ScrollBar)
                found << (bar->orientation() == Qt::Vertical ? "vertical" : "horizontal");
        }
    }
    found.sort();
    QCOMPARE(found, bars);
    // The view, with the rows, is always there.
    QVERIFY(box->childCount() >= 1);
    // The index just past the last child has to give null rather than a bar that is being left
    // out.
    QCOMPARE(box->child(box->childCount()), nullptr);
}

void TestAccessibility::gridIsReadOnlyMultiLineText()
{
    GridFixture f;
    QVERIFY(f.accessible);
    QVERIFY(f.text);
    QCOMPARE(f.accessible->role(), QAccessible::EditableText);
    // A widget has the focus only while its window is active, so the window is activated first and
    // the focus is then waited for.
    f.grid.activateWindow();
    f.grid.setFocus();
    QTRY_VERIFY(f.grid.hasFocus());
    const QAccessible::State state = f.accessible->state();
    QVERIFY(state.readOnly);
    QVERIFY(state.multiLine);
    QVERIFY(state.selectableText);
    QVERIFY(state.focusable);
    QVERIFY(state.focused);
    QVERIFY(!state.editable);
    // The text goes a piece at a time through the text interface, never whole as one value.
    QCOMPARE(f.accessible->text(QAccessible::Value), QString());
    // This grid stands alone and was given no name; the one inside the form is named "STOP sign",
    // which controls() checks.
    QCOMPARE(f.accessible->text(QAccessible::Name), QString());
}

void TestAccessibility::gridCountsTheNewlinesBetweenRows_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("count");
    // The count is the characters of the rows plus one newline between neighbours, with none after
    // the last. No rows and one empty row both give 0; the unequal rows below give 1 + 3 + 0 + 2
    // characters and 3 newlines, 9 in all.
    QTest::newRow("no rows") << QStringList {} << 0;
    QTest::newRow("one empty row") << QStringList {""} << 0;
    QTest::newRow("two empty rows: the newline between them") << QStringList {"", ""} << 1;
    QTest::newRow("one row") << QStringList {"abc"} << 3;
    QTest::newRow("a row, then an empty one") << QStringList {"abc", ""} << 4;
    QTest::newRow("unequal rows") << QStringList {"a", "bcd", "", "ef"} << 9;
}

void TestAccessibility::gridCountsTheNewlinesBetweenRows()
{
    QFETCH(QStringList, rows);
    QFETCH(int, count);
    GridFixture f;
    // The grid holds the address of these lines, so they are replaced in place first and the grid
    // is told afterwards.
    f.lines = linesOf(rows);
    f.grid.linesChanged();
    QCOMPARE(f.text->characterCount(), count);
    QCOMPARE(f.text->text(0, count), rows.join(u'\n'));
}

void TestAccessibility::gridTextOfARange_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("text");
    // The start is included and the end is not. From 3 to 9 is "cd" at 3 and 4, the newlines at 5
    // and 6, then "* " at 7 and 8. Reversed ends are swapped, and ends outside the text are drawn
    // in to 0 or 21.
    QTest::newRow("empty") << 3 << 3 << "";
    QTest::newRow("within a row") << 1 << 4 << "b c";
    QTest::newRow("a middle row with its newline") << 7 << 18 << "*  STOP  *\n";
    QTest::newRow("across the empty row") << 3 << 9 << "cd\n\n* ";
    QTest::newRow("reversed") << 9 << 3 << "cd\n\n* ";
    QTest::newRow("the whole") << 0 << 21 << "ab cd\n\n*  STOP  *\nxyz";
    QTest::newRow("past the end") << 19 << 40 << "yz";
    QTest::newRow("before the start") << -5 << 2 << "ab";
}

void TestAccessibility::gridTextOfARange()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, text);
    GridFixture f;
    QCOMPARE(f.text->text(start, end), text);
}

void TestAccessibility::gridPieceAtAnOffset_data()
{
    QTest::addColumn<Piece>("piece");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QAccessible::TextBoundaryType>("boundary");
    QTest::addColumn<Read>("read");

    constexpr auto Char = QAccessible::CharBoundary;
    constexpr auto Word = QAccessible::WordBoundary;
    constexpr auto Line = QAccessible::LineBoundary;
    QTest::newRow("char at a letter") << At << 3 << Char << Read {"c", 3, 4};
    QTest::newRow("char at a row's end is its newline") << At << 5 << Char << Read {"\n", 5, 6};
    // Offset 21 is valid, since the caret can stand after the last character, but no character is
    // there. Word and line at 21 give the last word and row instead.
    QTest::newRow("char at the end: none") << At << 21 << Char << Read {"", 21, 21};
    QTest::newRow("char before a row's start") << Before << 18 << Char << Read {"\n", 17, 18};
    QTest::newRow("char before the start: none") << Before << 0 << Char << Read {"", 0, 0};
    QTest::newRow("char after the last: none") << After << 20 << Char << Read {"", 21, 21};
    QTest::newRow("char after a letter") << After << 10 << Char << Read {"T", 11, 12};

    // A row is cut into runs of letters and runs of anything else, and a piece does not cross into
    // the next row. The newline joins a run of stars and spaces that reaches it, as "  *\n" at
    // 14..18, but is a piece by itself after a word: "cd" is 3..5 and its newline 5..6.
    QTest::newRow("word at a letter") << At << 1 << Word << Read {"ab", 0, 2};
    QTest::newRow("word at the space between words") << At << 2 << Word << Read {" ", 2, 3};
    QTest::newRow("word at the end of a row: without its newline")
        << At << 4 << Word << Read {"cd", 3, 5};
    QTest::newRow("word at a row's newline: the newline") << At << 5 << Word << Read {"\n", 5, 6};
    QTest::newRow("word at an empty row") << At << 6 << Word << Read {"\n", 6, 7};
    QTest::newRow("word at the word among stars") << At << 12 << Word << Read {"STOP", 10, 14};
    QTest::newRow("word at stars and spaces: one piece") << At << 8 << Word << Read {"*  ", 7, 10};
    QTest::newRow("word before the word") << Before << 12 << Word << Read {"*  ", 7, 10};
    // Offset 8 lies in the piece 7..10, so the one before it is the newline of the empty row,
    // 6..7.
    QTest::newRow("word before a row's first piece: the row before")
        << Before << 8 << Word << Read {"\n", 6, 7};
    QTest::newRow("word after the word") << After << 12 << Word << Read {"  *\n", 14, 18};
    QTest::newRow("word after a row's last piece: the next row")
        << After << 15 << Word << Read {"xyz", 18, 21};
    QTest::newRow("word at the end: the last") << At << 21 << Word << Read {"xyz", 18, 21};

    QTest::newRow("line at the start") << At << 0 << Line << Read {"ab cd\n", 0, 6};
    QTest::newRow("line at a row's newline") << At << 5 << Line << Read {"ab cd\n", 0, 6};
    QTest::newRow("line at an empty row") << At << 6 << Line << Read {"\n", 6, 7};
    QTest::newRow("line at the middle row") << At << 12 << Line << Read {"*  STOP  *\n", 7, 18};
    QTest::newRow("line at the last row: no newline") << At << 19 << Line << Read {"xyz", 18, 21};
    QTest::newRow("line at the end: the last row") << At << 21 << Line << Read {"xyz", 18, 21};
    QTest::newRow("line before the first: none") << Before << 3 << Line << Read {"", 0, 0};
    QTest::newRow("line before the middle row: the empty one")
        << Before << 12 << Line << Read {"\n", 6, 7};
    // The line at 21 is the last row, 18..21, so the line before it is the middle row and not the
    // last.
    QTest::newRow("line before the end") << Before << 21 << Line << Read {"*  STOP  *\n", 7, 18};
    QTest::newRow("line after the first: the empty one") << After << 0 << Line << Read {"\n", 6, 7};
    QTest::newRow("line after the empty one") << After << 6 << Line << Read {"*  STOP  *\n", 7, 18};
    QTest::newRow("line after the last: none") << After << 19 << Line << Read {"", 21, 21};

    // Valid offsets run from 0 to 21. Outside them the answer is -1 and -1, even for After -1,
    // where the following offset would be a valid one.
    QTest::newRow("past the end: nothing") << At << 22 << Line << Read {"", -1, -1};
    QTest::newRow("before the start: nothing") << After << -1 << Char << Read {"", -1, -1};
}

void TestAccessibility::gridPieceAtAnOffset()
{
    QFETCH(Piece, piece);
    QFETCH(int, offset);
    QFETCH(QAccessible::TextBoundaryType, boundary);
    QFETCH(Read, read);
    GridFixture f;
    QCOMPARE(readPiece(*f.text, piece, offset, boundary), read);
}

void TestAccessibility::gridCaretReadAndSet_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<GridPosition>("caret");
    QTest::addColumn<int>("read");
    QTest::newRow("the start") << 0 << GridPosition {0, 0} << 0;
    QTest::newRow("within a row") << 3 << GridPosition {0, 3} << 3;
    // Offsets 5 and 6 stand on either side of the first newline: 5 is the end of row 0 and 6 is
    // the start, and also the end, of the empty row 1.
    QTest::newRow("a row's end") << 5 << GridPosition {0, 5} << 5;
    QTest::newRow("the empty row") << 6 << GridPosition {1, 0} << 6;
    QTest::newRow("the next row's start") << 7 << GridPosition {2, 0} << 7;
    QTest::newRow("the end") << 21 << GridPosition {3, 3} << 21;
    QTest::newRow("past the end: the end") << 40 << GridPosition {3, 3} << 21;
    QTest::newRow("before the start: the start") << -4 << GridPosition {0, 0} << 0;
}

void TestAccessibility::gridCaretReadAndSet()
{
    QFETCH(int, offset);
    QFETCH(GridPosition, caret);
    QFETCH(int, read);
    GridFixture f;
    f.text->setCursorPosition(offset);
    QCOMPARE(f.grid.caret(), caret);
    // Setting the caret must not leave anything selected.
    QVERIFY(!f.grid.hasSelection());
    QCOMPARE(f.text->cursorPosition(), read);
}

void TestAccessibility::gridSelectionReadAndSet_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("readStart");
    QTest::addColumn<int>("readEnd");
    QTest::addColumn<QString>("selected");
    QTest::newRow("within a row") << 1 << 4 << 1 << 1 << 4 << "b c";
    QTest::newRow("across rows") << 3 << 9 << 1 << 3 << 9 << "cd\n\n* ";
    // The range is read back in order, 3 to 9, whichever way it was set; only the caret, at 3,
    // keeps the direction.
    QTest::newRow("backwards: the caret at its start") << 9 << 3 << 1 << 3 << 9 << "cd\n\n* ";
    QTest::newRow("all") << 0 << 21 << 1 << 0 << 21 << "ab cd\n\n*  STOP  *\nxyz";
    QTest::newRow("past the end: up to the end") << 19 << 50 << 1 << 19 << 21 << "yz";
    // With nothing selected the count is 0 and both ends read 0, not the place of the caret.
    QTest::newRow("empty: none") << 4 << 4 << 0 << 0 << 0 << "";
}

void TestAccessibility::gridSelectionReadAndSet()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, count);
    QFETCH(int, readStart);
    QFETCH(int, readEnd);
    QFETCH(QString, selected);
    GridFixture f;
    f.text->setSelection(0, start, end);
    QCOMPARE(f.text->selectionCount(), count);
    // Starting from -1 shows that the call writes both ends, also when there is no selection and
    // it has to write 0.
    int s = -1, e = -1;
    f.text->selection(0, &s, &e);
    QCOMPARE(s, readStart);
    QCOMPARE(e, readEnd);
    QCOMPARE(qt(f.grid.selectedText()), selected);
    // The caret is where the selection was taken to, as a text box has it.
    QCOMPARE(f.text->cursorPosition(), std::clamp(end, 0, 21));
    f.text->removeSelection(0);
    QCOMPARE(f.text->selectionCount(), 0);
}

// Each character's box on the screen is its cell, and the point in it finds it again.
void TestAccessibility::gridCharacterRectsAndPoints()
{
    GridFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    const QSize cell = f.grid.cellSize();
    QRect previous;
    // Goes through the newlines as well, since they have offsets and cells of their own: 21
    // offsets for this text.
    for (int offset = 0; offset < f.text->characterCount(); ++offset) {
        const FailedAt at(QStringLiteral("offset %1").arg(offset));
        const QRect rect = f.text->characterRect(offset);
        const GridPosition position = f.grid.content().positionOf(offset);
        // Cells fall on whole pixels of a face whose advance need not be whole.
        QVERIFY2(
            qAbs(rect.width() - cell.width()) <= 1,
            qPrintable(
                QStringLiteral("%1 pixels wide, the cell %2").arg(rect.width()).arg(cell.width())));
        QCOMPARE(rect.height(), cell.height());
        // cellRect is in the coordinates of the viewport while a screen reader works in those of
        // the screen, hence the mapping.
        QCOMPARE(rect.topLeft(),
                 f.grid.viewport()->mapToGlobal(f.grid.cellRect(position).topLeft()));
        // Along a row the cells follow each other without a gap; each row is a line below.
        if (offset > 0 && position.column > 0) {
            QCOMPARE(rect.top(), previous.top());
            // QRect::right() is the last pixel inside the rectangle, so a cell starting at right()
            // + 1 just touches the one before. Further right would be a gap; a little to the left
            // is an overlap from rounding to whole pixels.
            QVERIFY2(rect.left() > previous.left() && rect.left() <= previous.right() + 1,
                     qPrintable(QStringLiteral("from %1, the one before from %2 to %3")
                                    .arg(rect.left())
                                    .arg(previous.left())
                                    .arg(previous.right())));
        } else if (offset > 0) {
            // Column 0 is the start of a new row. The row before it has at least its newline's
            // cell, so the previous rectangle is always exactly one row up, the empty row
            // included.
            QCOMPARE(rect.top(), previous.top() + cell.height());
        }
        previous = rect;
        // A newline has a place but no character: a point past a row's end is on none.
        const bool character = std::size_t(position.column) < f.lines[position.row].size();
        // Offsets 5, 6 and 17 are the newlines here, and the centres of their cells have to give
        // -1.
        QCOMPARE(f.text->offsetAtPoint(rect.center()), character ? offset : -1);
    }
    const QPoint outside = f.grid.mapToGlobal(QPoint(-5, -5));
    QCOMPARE(f.text->offsetAtPoint(outside), -1);
}

void TestAccessibility::gridScrollsARangeIntoView_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("rightToLeft");
    // Right to left, the horizontal bar counts from the right.
    for (bool rightToLeft : {false, true}) {
        const char *direction = rightToLeft ? ", right to left" : "";
        // The direction is part of the row's name, so that a failure tells the two passes of the
        // loop apart. Rows run from 0 to 199 and columns from 0 to 299.
        QTest::addRow("far down, at the left%s", direction) << 150 << 0 << rightToLeft;
        QTest::addRow("far down and right%s", direction) << 120 << 280 << rightToLeft;
        QTest::addRow("the last cell%s", direction) << 199 << 299 << rightToLeft;
        QTest::addRow("back to the top%s", direction) << 0 << 3 << rightToLeft;
    }
}

// A screen reader asks for a range to be shown: its first character comes into the view.
void TestAccessibility::gridScrollsARangeIntoView()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, rightToLeft);
    GridFixture f;
    f.grid.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    f.lines.assign(200, String(300, 'x'));
    f.grid.linesChanged();
    f.grid.resize(200, 150);
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    // Starts away from both edges, so that some targets need scrolling down and others back up.
    // The vertical bar counts rows and the horizontal one pixels.
    f.grid.verticalScrollBar()->setValue(60);
    f.grid.horizontalScrollBar()->setValue(900);
    // A row takes 301 offsets, 300 characters and a newline, so row 150, column 0 is 45150. The
    // last cell is 199 * 301 + 299 = 60198, and the range asked for there runs past the end of the
    // text.
    const int offset = int(f.grid.content().offsetOf({row, column}));
    f.text->scrollToSubstring(offset, offset + 5);
    const QRect view(f.grid.viewport()->mapToGlobal(QPoint(0, 0)), f.grid.viewport()->size());
    // Both rectangles are in screen coordinates, and the whole cell has to be inside the view, not
    // just a corner of it.
    QVERIFY2(view.contains(f.text->characterRect(offset)),
             qPrintable(QStringLiteral("rows from %1, pixels from %2")
                            .arg(f.grid.verticalScrollBar()->value())
                            .arg(f.grid.horizontalScrollBar()->value())));
    QCOMPARE(f.text->offsetAtPoint(f.text->characterRect(offset).center()), offset);
    // Scrolling for a screen reader must leave the caret where it was, here at the start.
    QCOMPARE(f.text->cursorPosition(), 0);
}

void TestAccessibility::gridEventsOfTheKeys_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("caretBefore");
    QTest::addColumn<QStringList>("events");
    // A -1 in this column or the next two means there is nothing to compare: no event at all, or
    // no selection made.
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    const QStringList moved {"TextCaretMoved"};
    const QStringList selected {"TextCaretMoved", "TextSelectionChanged"};
    QTest::newRow("Down onto the empty row")
        << QKeySequence(Qt::Key_Down) << 1 << moved << 6 << -1 << -1;
    // Offset 12 is column 5 of row 2. Row 3 has only 3 characters, so the caret stops at its end:
    // 18 + 3 = 21.
    QTest::newRow("Down onto a shorter row: its end")
        << QKeySequence(Qt::Key_Down) << 12 << moved << 21 << -1 << -1;
    QTest::newRow("Right over a newline")
        << QKeySequence(Qt::Key_Right) << 5 << moved << 6 << -1 << -1;
    QTest::newRow("Ctrl+End") << QKeySequence(Qt::CTRL | Qt::Key_End) << 0 << moved << 21 << -1
                              << -1;
    QTest::newRow("Up at the first row: nothing")
        << QKeySequence(Qt::Key_Up) << 0 << QStringList {} << -1 << -1 << -1;
    QTest::newRow("Shift+End") << QKeySequence(Qt::SHIFT | Qt::Key_End) << 8 << selected << 17 << 8
                               << 17;
    QTest::newRow("Ctrl+A") << QKeySequence(QKeySequence::SelectAll) << 3 << selected << 21 << 0
                            << 21;
}

// What a screen reader follows as the keys move the caret: its place, and the selection with it.
void TestAccessibility::gridEventsOfTheKeys()
{
    QFETCH(QKeySequence, keys);
    QFETCH(int, caretBefore);
    QFETCH(QStringList, events);
    QFETCH(int, caret);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    GridFixture f;
    // Placed before the recorder is made, so that this move is not counted among the events of the
    // keys.
    f.text->setCursorPosition(caretBefore);
    AccessibilityRecorder recorder;
    QTest::keySequence(&f.grid, keys);
    // Compares the whole list, so an extra event, a repeated one or a selection change sent before
    // the caret's move fails.
    QCOMPARE(AccessibilityRecorder::namesFor(&f.grid), events);
    // Without events the lists below are empty, and front() must not be called on them. The return
    // further down does the same for keys that select nothing.
    if (events.isEmpty())
        return;
    const auto moves = AccessibilityRecorder::of(&f.grid, QAccessible::TextCaretMoved);
    QCOMPARE(moves.front().cursor, caret);
    QCOMPARE(f.text->cursorPosition(), caret);
    const auto selections = AccessibilityRecorder::of(&f.grid, QAccessible::TextSelectionChanged);
    if (selectionStart < 0)
        return;
    QCOMPARE(selections.front().selectionStart, selectionStart);
    QCOMPARE(selections.front().selectionEnd, selectionEnd);
    QCOMPARE(selections.front().cursor, caret);
}

void TestAccessibility::boxSendsOneTextChangePerCommand_data()
{
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<int>("changes");
    QTest::newRow("a draw") << QStringList {"4"} << 1;
    QTest::newRow("the largest picture, 36 million characters") << QStringList {"2000"} << 1;
    QTest::newRow("two draws") << QStringList {"4", "10"} << 2;
    // Side 2 is below SmallestSide, so the press brings a message and the picture stays as it was.
    QTest::newRow("a side too small leaves the picture") << QStringList {"2"} << 0;
}

// A new picture is announced once per command, as an update that carries none of its text.
void TestAccessibility::boxSendsOneTextChangePerCommand()
{
    QFETCH(QStringList, presses);
    QFETCH(int, changes);
    PressFixture press;
    vcl::TextGrid *box = memoGrid(press.form);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
    QVERIFY(accessible->textInterface());
    // Made after the form and its interface exist, so that only what the presses send is recorded.
    AccessibilityRecorder recorder;
    for (const QString &side : presses) {
        press.press(side.toStdString());
        // Sends out what one press has queued before the next begins, so that two draws are
        // counted apart.
        QCoreApplication::processEvents();
    }
    // Runs the event loop until the count is reached, as the event may come after the press. The
    // list is fetched again below, once the count is known to be right.
    QTRY_COMPARE(AccessibilityRecorder::of(box, QAccessible::TextUpdated).size(), changes);
    const auto updates = AccessibilityRecorder::of(box, QAccessible::TextUpdated);
    for (qsizetype i = 0; i < updates.size(); ++i) {
        const FailedAt at(QStringLiteral("update %1").arg(i));
        // An empty text on both sides keeps a picture of 36 million characters from being copied
        // into the event; a screen reader asks for the pieces it wants.
        QCOMPARE(updates[i].inserted, QString());
        QCOMPARE(updates[i].removed, QString());
    }
    QCOMPARE(AccessibilityRecorder::of(box, QAccessible::TextInserted).size(), 0);
    QCOMPARE(AccessibilityRecorder::of(box, QAccessible::TextRemoved).size(), 0);
    // With no text in the event, a screen reader learns the new length from the interface, so this
    // has to match the grid's content after the last press.
    QCOMPARE(accessible->textInterface()->characterCount(), int(box->content().characterCount()));
}

// Makes the main function with the QApplication that widgets need. The class with Q_OBJECT is
// declared in a .cpp file, so its moc code is included at the end, after the class.
QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
