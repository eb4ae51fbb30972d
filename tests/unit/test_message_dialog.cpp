// The message dialog as the user meets it: captioned with the application title, one OK button
// that Enter, Escape and a click all press, in the middle of the screen, and modal, so that a
// command goes on only once it has closed.

#include "main_form/main_form.h"
#include "measure/process_status.h"
#include "vcl/dialogs.h"
#include "vcl/qt/application_title.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

// Runs check on the next modal dialog once it is up, then closes it with key, or with a click
// on its button when key is 0. A dialog that stays open fails the test instead of hanging it.
void onNextDialog(std::function<void(QDialog *)> check, int key = Qt::Key_Return)
{
    QTimer::singleShot(0, [check = std::move(check), key] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        check(dialog);
        if (key)
            QTest::keyClick(dialog, Qt::Key(key));
        else
            QTest::mouseClick(dialog->findChild<QPushButton *>(), Qt::LeftButton);
        if (dialog->isVisible()) {
            dialog->reject();
            QFAIL("the dialog stayed open");
        }
    });
}

} // namespace

class TestMessageDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void title_data();
    void title();
    void messageDialog();
    void messageDialogClosesWith_data();
    void messageDialogClosesWith();
    void messageKeepsItsSize();
    void messageStaysOnTheScreen_data();
    void messageStaysOnTheScreen();
    void ampersandsAreShownAsTheyAre();
    void closesOnTheReleaseOfAKeyWhosePressItSaw_data();
    void closesOnTheReleaseOfAKeyWhosePressItSaw();
    void aReleaseWithoutItsPressIsIgnored_data();
    void aReleaseWithoutItsPressIsIgnored();
    void drawWaitsForEachDialog();

private:
    std::unique_ptr<TForm1> form;
};

void TestMessageDialog::init()
{
    form = std::make_unique<TForm1>(nullptr);
}

void TestMessageDialog::cleanup()
{
    form.reset();
}

void TestMessageDialog::title_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("the built program") << "/work/build/stop-sign"
                                       << "stop-sign";
    QTest::newRow("a renamed copy") << "/tmp/StopSign.test.bin"
                                    << "Stopsign";
    QTest::newRow("capitals") << "/usr/bin/STOP"
                              << "Stop";
    QTest::newRow("no directory") << "Project1.exe"
                                  << "Project1";
    QTest::newRow("non-ASCII letters") << "/opt/ÄRGER.bin"
                                       << "Ärger";
    QTest::newRow("no dot") << "/opt/STOPSIGN"
                            << "Stopsign";
    QTest::newRow("several dots") << "/opt/Stop.Sign.v2.bin"
                                  << "Stop";
    QTest::newRow("a leading dot: nothing before it") << "/home/user/.StopSign"
                                                      << "";
    QTest::newRow("spaces") << "/opt/My Stop Sign.exe"
                            << "My stop sign";
    QTest::newRow("a dot in the directory only") << "/opt/v1.2/STOP"
                                                 << "Stop";
    QTest::newRow("Greek") << "/opt/ΣΤΟΠ"
                           << "Στοπ";
    QTest::newRow("a letter outside the BMP first")
        << QString::fromUtf8("/opt/\U0001D400BC") << QString::fromUtf8("\U0001D400bc");
}

void TestMessageDialog::title()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(vcl::titleFromFileName(path), title);
}

void TestMessageDialog::messageDialog()
{
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form->Handle()));
    bool checked = false;
    onNextDialog([&](QDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), vcl::applicationTitle());
        QCOMPARE(dialog->windowTitle(), "test_message_dialog");
        QVERIFY(dialog->isModal());
        QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(dialog));

        const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels[0]->text(), "Incorrect value");
        QVERIFY(labels[0]->wordWrap());
        QVERIFY(labels[0]->pixmap().isNull());

        const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons[0]->text(), "OK");
        QVERIFY(buttons[0]->isDefault());
        QVERIFY(buttons[0]->icon().isNull());

        const QPoint centre = dialog->screen()->geometry().center();
        QCOMPARE_LE((dialog->frameGeometry().center() - centre).manhattanLength(), 2);
        QCOMPARE(QAccessible::queryAccessibleInterface(labels[0])->text(QAccessible::Name),
                 "Incorrect value");
        checked = true;
    });
    ShowMessage("Incorrect value");
    QVERIFY(checked);
}

void TestMessageDialog::messageDialogClosesWith_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("a click on OK") << 0;
}

void TestMessageDialog::messageDialogClosesWith()
{
    QFETCH(int, key);
    bool shown = false;
    onNextDialog([&](QDialog *) { shown = true; }, key);
    ShowMessage("Remember: The smallest side must be 3");
    QVERIFY(shown);
    QVERIFY(!QApplication::activeModalWidget());
}

// A title bar that offers to maximise the message anyway (Qt's own, on Wayland) asks its window
// directly; the message stays as it was.
void TestMessageDialog::messageKeepsItsSize()
{
    QSize before, after;
    bool maximised = true;
    onNextDialog([&](QDialog *dialog) {
        before = dialog->size();
        dialog->windowHandle()->setWindowStates(Qt::WindowMaximized);
        QCoreApplication::processEvents();
        maximised = dialog->isMaximized();
        after = dialog->size();
    });
    ShowMessage("Incorrect value");
    QVERIFY(!maximised);
    QCOMPARE(after, before);
}

void TestMessageDialog::messageStaysOnTheScreen_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("key");
    const std::pair<const char *, QString> sheets[] = {
        {"a padding of 30000 pixels", "* { padding: 30000px; }"},
        {"type of 2000 pixels", "* { font-size: 2000px; }"},
        {"a dialog and text of 100000 pixels a side",
         "QDialog, QLabel { min-width: 100000px; min-height: 100000px; }"},
    };
    const std::pair<const char *, int> ways[] = {
        {"Enter", Qt::Key_Return}, {"Escape", Qt::Key_Escape}, {"a click on OK", 0}};
    for (const auto &[sheetName, sheet] : sheets)
        for (const auto &[wayName, key] : ways)
            QTest::addRow("%s, closed with %s", sheetName, wayName) << sheet << key;
}

// Whatever size a style sheet asks for, the message is no larger than the screen's room for a
// window, its button is where a click reaches it, and drawing it takes no more than a few
// megabytes: a window tens of thousands of pixels a side would take gigabytes.
void TestMessageDialog::messageStaysOnTheScreen()
{
    QFETCH(QString, sheet);
    QFETCH(int, key);
    qApp->setStyleSheet(sheet);
    const auto unstyled = qScopeGuard([] { qApp->setStyleSheet({}); });
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form->Handle()));
    QCoreApplication::processEvents();
    const long before = measure::residentKiB();

    QRect frame, room, button, window;
    long grown = 0;
    bool closed = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCoreApplication::processEvents();
        frame = dialog->frameGeometry();
        room = dialog->screen()->availableGeometry();
        window = dialog->rect();
        auto *ok = dialog->findChild<QPushButton *>();
        button = ok->geometry();
        grown = measure::residentKiB() - before;
        if (key)
            QTest::keyClick(ok, Qt::Key(key));
        else
            QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, button.center());
        closed = !dialog->isVisible();
        if (!closed)
            dialog->reject();
    });
    ShowMessage("Remember: The smallest side must be 3");
    QCOMPARE(frame & room, frame);
    QVERIFY2(window.contains(button.center()), "the middle of the button is off the window");
    QCOMPARE_LE(grown, 64 * 1024);
    QVERIFY(closed);
}

// The message labels its OK button, and a label of a button reads "&" as a mnemonic's mark: each
// one is shown and copied as written nonetheless.
void TestMessageDialog::ampersandsAreShownAsTheyAre()
{
    const QString message = "Salt & pepper && &more &";
    QString shown;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto *label = dialog->findChild<QLabel *>();
        label->setSelection(0, int(message.size()));
        shown = label->selectedText();
        dialog->reject();
    });
    ShowMessage(message.toStdString());
    QCOMPARE(shown, message);
}

void closingKeys()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("onTheMessage");
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << false;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << false;
    QTest::newRow("Enter, the message clicked into")
        << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
    QTest::newRow("Escape, the message clicked into")
        << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << true;
}

// Shows a message and, once it is up, gives `keys` the dialog and where its keys go: its OK
// button, which takes the focus when the window does, or the message when a click has put the
// focus there. The dialog is closed afterwards if the keys left it open.
void onTheMessageUp(bool onTheMessage, const std::function<void(QDialog &, QWidget &)> &keys)
{
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QWidget *target = onTheMessage ? static_cast<QWidget *>(dialog->findChild<QLabel *>())
                                       : dialog->findChild<QPushButton *>();
        target->setFocus(onTheMessage ? Qt::MouseFocusReason : Qt::ActiveWindowFocusReason);
        if (dialog->focusWidget() != target) {
            dialog->reject();
            QFAIL("the focus is not where the keys were to go");
        }
        keys(*dialog, *target);
        if (dialog->isVisible())
            dialog->reject();
    });
    ShowMessage("Incorrect value");
}

void TestMessageDialog::closesOnTheReleaseOfAKeyWhosePressItSaw_data()
{
    closingKeys();
}

// Enter and Escape close the message as the key comes up, as Space on its button does: the
// window must outlive the release, which a screen reader's bridge may still hold.
void TestMessageDialog::closesOnTheReleaseOfAKeyWhosePressItSaw()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, onTheMessage);
    bool openAfterPress = false, closedAfterRelease = false;
    onTheMessageUp(onTheMessage, [&](QDialog &dialog, QWidget &target) {
        QTest::keyPress(&target, Qt::Key(key), modifiers);
        openAfterPress = dialog.isVisible();
        if (dialog.isVisible())
            QTest::keyRelease(&target, Qt::Key(key), modifiers);
        closedAfterRelease = !dialog.isVisible();
    });
    QVERIFY(openAfterPress);
    QVERIFY(closedAfterRelease);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestMessageDialog::aReleaseWithoutItsPressIsIgnored_data()
{
    closingKeys();
}

// The press of Enter on the form's button opens the message, and that key comes up on the
// message: it stays, until a press and release of its own close it.
void TestMessageDialog::aReleaseWithoutItsPressIsIgnored()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, onTheMessage);
    bool openAfterLoneRelease = false, openAfterOtherKey = false, closedAfterClick = false;
    onTheMessageUp(onTheMessage, [&](QDialog &dialog, QWidget &target) {
        QTest::keyRelease(&target, Qt::Key(key), modifiers);
        openAfterLoneRelease = dialog.isVisible();
        // The press of another closing key does not make this one's release its own.
        const Qt::Key other = key == Qt::Key_Escape ? Qt::Key_Return : Qt::Key_Escape;
        if (dialog.isVisible()) {
            QTest::keyPress(&target, other);
            QTest::keyRelease(&target, Qt::Key(key), modifiers);
        }
        openAfterOtherKey = dialog.isVisible();
        if (dialog.isVisible())
            QTest::keyClick(&target, Qt::Key(key), modifiers);
        closedAfterClick = !dialog.isVisible();
    });
    QVERIFY(openAfterLoneRelease);
    QVERIFY(openAfterOtherKey);
    QVERIFY(closedAfterClick);
}

// The command goes on only once each dialog has closed, and the main window takes no input
// while one is up.
void TestMessageDialog::drawWaitsForEachDialog()
{
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form->Handle()));
    form->Edit1->SetText("abc");
    QStringList seen;
    onNextDialog([&](QDialog *dialog) {
        seen << dialog->findChild<QLabel *>()->text();
        QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(dialog));
        QVERIFY(!QApplication::activeModalWidget()->isAncestorOf(form->Handle()));
        onNextDialog([&](QDialog *second) { seen << second->findChild<QLabel *>()->text(); });
    });
    form->Button1->Click();
    QCOMPARE(seen, (QStringList {"Incorrect value", "Remember: The smallest side must be 3"}));
    QCOMPARE(form->Memo1->Lines()->Count(), 0);
}

QTEST_MAIN(TestMessageDialog)
#include "test_message_dialog.moc"
