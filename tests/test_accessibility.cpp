/*
 * Checks what Qt's accessibility layer reports for the main form's controls and for the message
 * dialogs. The control tests query the accessible interface of each widget directly. A message
 * blocks its caller while the dialog is up, so the dialog tests first queue a callback with
 * onNextDialog(), then trigger the message. The callback runs inside the dialog's own event loop,
 * takes an Alert snapshot, hands it to the test's check and closes the dialog with Enter. An
 * AccessibilityRecorder has to exist before the message is shown, since the snapshot's events come
 * from it.
 */
#include "accessibility_recorder.h"
#include "main_form/main_form.h"
#include "vcl/application_title.h"
#include "vcl/dialogs.h"
#include "vcl/forms.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// What a screen reader is told of the dialog now up, taken before it closes with Enter.
struct Alert
{
    // Plain copies of what the interface reported, so a check compares values and doesn't have to
    // query the dialog again.
    QAccessible::Role role = QAccessible::NoRole;
    QString name, description;
    QStringList children;
    QStringList events;
};

// Returns at once; check runs later, while the dialog is still open. Call this before the
// statement that shows the message, because that statement doesn't return until the dialog closes.
void onNextDialog(std::function<void(const Alert &)> check)
{
    // A zero timer fires at the next pass of an event loop, which here is the loop the modal
    // dialog runs. The check macros inside return from this lambda, not from the test function, so
    // a test needs its own sign that check ran to its end.
    QTimer::singleShot(0, [check = std::move(check)] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QAccessibleInterface *alert = QAccessible::queryAccessibleInterface(dialog);
        Alert seen;
        seen.role = alert->role();
        seen.name = alert->text(QAccessible::Name);
        seen.description = alert->text(QAccessible::Description);
        // Each child becomes its role's enum key and its name, so an OK button gives "Button: OK".
        for (int i = 0; i < alert->childCount(); ++i) {
            const QAccessibleInterface *child = alert->child(i);
            seen.children << QString::fromLatin1(
                                 QMetaEnum::fromType<QAccessible::Role>().valueToKey(
                                     child->role())) +
                    ": " + child->text(QAccessible::Name);
        }
        seen.events = AccessibilityRecorder::namesFor(dialog);
        // The next dialog may be made where this one was: its events must be its own.
        AccessibilityRecorder::clear();
        // The check runs before Enter is sent, so it can queue a callback for a following dialog
        // while this one is still up.
        check(seen);
        QTest::keyClick(dialog, Qt::Key_Return);
        // Enter should have closed the dialog. If it didn't, reject() ends the modal loop before
        // the failure is reported; otherwise the blocked call would never return and the test
        // would hang.
        if (dialog->isVisible()) {
            dialog->reject();
            QFAIL("the dialog stayed open");
        }
    });
}

// Data rows carry these values as int, and controls() casts them back.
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
    // Reached only by a value outside the enumerators. Qt gives no interface for a null object, so
    // controls() then fails at its check of the interface.
    return nullptr;
}

} // namespace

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

    void messageIsAnAlert_data();
    void messageIsAnAlert();
    void badTextGivesTwoAlertsInOrder();

private:
    // Built anew by init() for every test function and every data row, so no text or picture
    // carries over.
    std::unique_ptr<TForm1> form;
};

// When this check fails, Qt Test runs none of the test functions, so a desktop without
// accessibility gives one clear failure and not a series of misleading ones.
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

void TestAccessibility::cleanup()
{
    // Without this, the next init() would build its new form before the assignment destroyed the
    // old one, and two forms would exist for a moment.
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

    // Expected twice: as the label's own name and as the text box's, which takes its name from
    // that label.
    const QString prompt = "How many points must have one side of the octagon ?";
    QTest::newRow("the main window: a frame named by its caption")
        << int(Form) << QAccessible::Window << "STOP Sign" << false << false << false;
    QTest::newRow("the prompt: a label")
        << int(Label) << QAccessible::StaticText << prompt << false << true << false;
    QTest::newRow("the text box: text named by the prompt")
        << int(Edit) << QAccessible::EditableText << prompt << true << false << false;
    QTest::newRow("the button: a push button")
        << int(Button) << QAccessible::Button << "Draw the STOP sign" << true << false << false;
    // The role is the same as the text box's; the readOnly and multiLine flags tell the two apart.
    // No label names the memo, hence the empty name.
    QTest::newRow("the picture box: read-only multi-line text")
        << int(Memo) << QAccessible::EditableText << "" << true << true << true;
}

void TestAccessibility::controls()
{
    QFETCH(int, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(bool, focusable);
    QFETCH(bool, readOnly);
    QFETCH(bool, multiLine);

    // The form must be on screen, or the check for the invisible state below would fail.
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form->Handle()));
    QAccessibleInterface *accessible =
        QAccessible::queryAccessibleInterface(widgetOf(*form, Control(control)));
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    const QAccessible::State state = accessible->state();
    // The state's flags are one-bit integer fields; the casts give both sides of QCOMPARE the type
    // bool.
    QCOMPARE(bool(state.focusable), focusable);
    QCOMPARE(bool(state.readOnly), readOnly);
    QCOMPARE(bool(state.multiLine), multiLine);
    QVERIFY(!state.invisible);
    // The form is a top-level window and so has no parent within itself to compare with.
    if (control != Form)
        QCOMPARE(accessible->parent()->object(), form->Handle());
}

// The relation is checked from both ends, since a screen reader may start from either control.
// Each size is compared before front() is called, because a failed QCOMPARE leaves the function
// and front() needs a list that isn't empty.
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

// The texts go straight to ShowMessage(), so these rows test the dialog and not the reading of a
// number.
void TestAccessibility::messageIsAnAlert_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("bad text") << "Incorrect value";
    QTest::newRow("too small") << "Remember: The smallest side must be 3";
    QTest::newRow("too large") << "Remember: The largest side must be 2000";
}

// Announced as an alert whose description is the message, so that a screen reader speaks it
// the moment the dialog appears; the label and the button stay as they were.
void TestAccessibility::messageIsAnAlert()
{
    QFETCH(QString, message);
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form->Handle()));
    AccessibilityRecorder recorder;
    // Set as the last step of the check. It stays false when no dialog came up or when a
    // comparison in the lambda failed and returned early.
    bool shown = false;
    onNextDialog([&](const Alert &alert) {
        QCOMPARE(alert.role, QAccessible::AlertMessage);
        QCOMPARE(alert.name, vcl::applicationTitle());
        QCOMPARE(alert.description, message);
        // The parentheses keep the macro from splitting the braced list at its comma.
        QCOMPARE(alert.children, (QStringList {"StaticText: " + message, "Button: OK"}));
        QCOMPARE(alert.events.count("Alert"), 1);
        shown = true;
    });
    ShowMessage(message.toStdString());
    QVERIFY(shown);
}

// One press with "abc" shows two dialogs in turn. Each must raise exactly one alert of its own,
// which relies on the recorder being cleared between them.
void TestAccessibility::badTextGivesTwoAlertsInOrder()
{
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form->Handle()));
    AccessibilityRecorder recorder;
    QStringList spoken;
    onNextDialog([&](const Alert &first) {
        // Queued while the first dialog is open, this callback runs in the second dialog's loop.
        // The first description is therefore added to spoken before the second, although its line
        // stands below.
        onNextDialog([&](const Alert &second) {
            spoken << second.description;
            QCOMPARE(second.events.count("Alert"), 1);
        });
        spoken << first.description;
        QCOMPARE(first.events.count("Alert"), 1);
    });
    form->Edit1->SetText("abc");
    form->Button1Click(form->Button1);
    // Checks order and number together: a dialog that never came would leave the list short.
    QCOMPARE(spoken, (QStringList {"Incorrect value", "Remember: The smallest side must be 3"}));
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
