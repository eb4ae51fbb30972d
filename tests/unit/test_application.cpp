// The application object as the program starts it: how the desktop knows the program, whose
// dialog a message is, and where the windows open.

#include "app/stop_sign.h"
#include "main_form/main_form.h"
#include "measure/process_status.h"
#include "vcl/dialogs.h"
#include "vcl/qt/placement.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void endsWellWithoutAForm();
    void endsThoughItsTeardownHangs_data();
    void endsThoughItsTeardownHangs();
    void knownByItsDesktopEntry();
    void qtsWordsInTheUsersLanguage_data();
    void qtsWordsInTheUsersLanguage();
    void windowsCarryTheIcon();
    void messageBelongsToTheMainForm();
    void messageFrameCentredOnTheMainFormsScreen();
    void fitInto_data();
    void fitInto();
    void formOpensAtItsPlaceWhereItFits();
    void onAScreenOfNoSize();
};

// Run as a program of its own with this argument, the test starts the application and ends
// at once, before any font was asked for: fontconfig's start may still be running.
constexpr char WithoutAForm[] = "--end-without-a-form";

void TestApplication::endsWellWithoutAForm()
{
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(WithoutAForm)});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

// Run as a program of its own with these arguments, the test runs an application that ends
// with exit status 7, its QApplication's teardown given a part that takes ten minutes, or none.
constexpr char HangingTeardown[] = "--end-with-a-teardown-that-hangs";
constexpr char QuickTeardown[] = "--end-with-a-quick-teardown";
constexpr char NoRoomForAThread[] = "--end-with-no-room-for-a-thread";

void TestApplication::endsThoughItsTeardownHangs_data()
{
    QTest::addColumn<QString>("argument");
    QTest::newRow("a teardown that hangs") << QString::fromLatin1(HangingTeardown);
    QTest::newRow("a teardown that ends") << QString::fromLatin1(QuickTeardown);
    // The address space all but full as the window closes, as after a large draw under a limit:
    // no thread's stack fits in it.
    QTest::newRow("no room for a thread") << QString::fromLatin1(NoRoomForAThread);
}

// The window is gone once the event loop ends: a teardown that hangs (as Qt's Wayland client's
// can) is cut short within seconds, and the program's exit status stays its own.
void TestApplication::endsThoughItsTeardownHangs()
{
    QFETCH(QString, argument);
#ifdef __SANITIZE_ADDRESS__
    if (argument == NoRoomForAThread)
        QSKIP("AddressSanitizer maps its own memory as it goes, which the limit would refuse it");
#endif
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer clock;
    clock.start();
    program.start(QCoreApplication::applicationFilePath(), {argument});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 7);
    QCOMPARE_LT(clock.elapsed(), 20000);
}

// Whatever the executable is called (here the test's own name), Wayland's app_id and the
// class of X11's WM_CLASS name the desktop entry.
void TestApplication::knownByItsDesktopEntry()
{
    QCOMPARE(QCoreApplication::applicationFilePath().section(u'/', -1), "test_application");
    QCOMPARE(QGuiApplication::desktopFileName(), "io.github.stopsign.StopSign");
    QCOMPARE(QCoreApplication::applicationName(), "io.github.stopsign.StopSign");
}

// Run as a program of its own with this argument, in the language its environment gives, the
// test prints the words of the text box's and the picture's right-click menus, one menu a line,
// then the form's own texts.
constexpr char MenuWords[] = "--print-menu-words";

void TestApplication::qtsWordsInTheUsersLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("editMenu");
    QTest::addColumn<QString>("pictureMenu");
    QTest::newRow("German: Qt's words in German")
        << "de_DE.UTF-8"
        << "&Rückgängig|Wieder&herstellen||&Ausschneiden|&Kopieren|Einf&ügen|Löschen||Alles "
           "auswählen"
        << "&Kopieren||Alles auswählen";
    QTest::newRow("French: Qt's words in French")
        << "fr_FR.UTF-8"
        << "&Annuler|&Rétablir||Co&uper|Cop&ier|Co&ller|Supprimer||Tout sélectionner"
        << "Cop&ier||Tout sélectionner";
    QTest::newRow("no language: Qt's words in English")
        << "C.UTF-8"
        << "&Undo|&Redo||Cu&t|&Copy|&Paste|Delete||Select All"
        << "&Copy||Select All";
}

// Qt's own words follow the user's language, as in any desktop's programs; the program's own
// texts stay as they are.
void TestApplication::qtsWordsInTheUsersLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, editMenu);
    QFETCH(QString, pictureMenu);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LC_ALL"));
    environment.remove(QStringLiteral("LC_MESSAGES"));
    environment.remove(QStringLiteral("LANGUAGE"));
    environment.insert(QStringLiteral("LANG"), language);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(MenuWords)});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 0);
    const QStringList lines =
        QString::fromUtf8(program.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // The zoom's entries are the program's own words, after Qt's.
    const QString zoomEntries = "||Zoom &In|Zoom &Out|&Actual Size|&Fit to Page";
    QCOMPARE(lines,
             QStringList({editMenu, pictureMenu + zoomEntries, "STOP Sign|Draw the STOP sign"}));
}

// Every window has the program's icon in the sizes a window manager draws it at, each the PNG
// the program carries for that size.
void TestApplication::windowsCarryTheIcon()
{
    const QIcon icon = Form1->Handle()->windowIcon();
    const QList<QSize> expected = {{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}};
    QCOMPARE(icon.availableSizes(), expected);
    for (const QSize &size : expected) {
        const QImage carried =
            QImage(QStringLiteral(":/MAINICON/%1x%1/io.github.stopsign.StopSign.png")
                       .arg(size.width()))
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(carried.size(), size);
        QCOMPARE(icon.pixmap(size).toImage().convertToFormat(carried.format()), carried);
    }
}

// The dialog is the main form's, even while another window is the active one.
void TestApplication::messageBelongsToTheMainForm()
{
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(QApplication::activeWindow(), &other);

    QWidget *owner = nullptr;
    bool modal = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        owner = dialog->parentWidget();
        modal = dialog->isModal();
        dialog->accept();
    });
    ShowMessage("Incorrect value");
    QCOMPARE(owner, Form1->Handle());
    QVERIFY(modal);
}

void TestApplication::messageFrameCentredOnTheMainFormsScreen()
{
    QRect frame, screen;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        frame = dialog->frameGeometry();
        screen = Form1->Handle()->screen()->geometry();
        dialog->accept();
    });
    ShowMessage("Remember: The smallest side must be 3");
    QVERIFY(frame.isValid());
    // The frame's centre within a pixel of the screen's: an even and an odd size cannot both
    // meet it exactly.
    QVERIFY2((frame.center() - screen.center()).manhattanLength() <= 2,
             qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())));
}

void TestApplication::fitInto_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("fitted");
    const QSize form(323, 319);
    QTest::newRow("fits: stays") << QRect({397, 282}, form) << QRect(0, 0, 1280, 1024)
                                 << QRect({397, 282}, form);
    QTest::newRow("fits exactly at the bottom-right corner")
        << QRect({397, 282}, form) << QRect(0, 0, 720, 601) << QRect({397, 282}, form);
    QTest::newRow("too low by one: up by one")
        << QRect({397, 282}, form) << QRect(0, 0, 800, 600) << QRect({397, 281}, form);
    QTest::newRow("too far right and low: back to the corner")
        << QRect({397, 282}, form) << QRect(0, 0, 640, 480) << QRect({317, 161}, form);
    QTest::newRow("a panel on the left and on top")
        << QRect({10, 5}, form) << QRect(48, 24, 1232, 1000) << QRect({48, 24}, form);
    QTest::newRow("an area away from the origin, a second screen")
        << QRect({1900, 282}, form) << QRect(1280, 0, 800, 600) << QRect({1757, 281}, form);
    QTest::newRow("wider than the area: its left edge, as wide as the area")
        << QRect({397, 100}, form) << QRect(0, 0, 300, 1024) << QRect(0, 100, 300, 319);
    QTest::newRow("larger than the area: its top-left corner, the area's size")
        << QRect({397, 282}, form) << QRect(0, 0, 320, 240) << QRect(0, 0, 320, 240);
    QTest::newRow("three times the size, higher than a 1366 x 768 screen: as high as it")
        << QRect(1191, 846, 969, 913) << QRect(0, 0, 1366, 768) << QRect(397, 0, 969, 768);
    QTest::newRow("higher than an area below a top panel: as high as what the panel leaves")
        << QRect(1191, 846, 969, 913) << QRect(0, 32, 1366, 736) << QRect(397, 32, 969, 736);
    QTest::newRow("an area of no size, a screen with no output: stays")
        << QRect({397, 282}, form) << QRect() << QRect({397, 282}, form);
    QTest::newRow("an area of no width: stays")
        << QRect({397, 282}, form) << QRect(0, 0, 0, 1024) << QRect({397, 282}, form);
    QTest::newRow("an area of no height: stays")
        << QRect({397, 282}, form) << QRect(0, 0, 1280, 0) << QRect({397, 282}, form);
}

void TestApplication::fitInto()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, area);
    QFETCH(QRect, fitted);
    QCOMPARE(vcl::fitInto(frame, area), fitted);
}

// Qt's offscreen screen is 800 pixels square, and frames windows with 2 pixels each side:
// the form fits at its place.
void TestApplication::formOpensAtItsPlaceWhereItFits()
{
    QWidget *form = Form1->Handle();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QVERIFY(form->screen()->availableGeometry().contains(form->frameGeometry()));
    QCOMPARE(form->frameGeometry().topLeft(), QPoint(397, 282));
    QCOMPARE(form->size(), QSize(321, 294));
}

// Run on a screen that reports no size (an X server with no active output; on the offscreen
// platform, sizeless_screen.json), which says nothing of where windows fit nor how wide: the
// form opens at its designed place, and a message is centred over the form's frame, on one line
// as on a screen of ordinary size.
void TestApplication::onAScreenOfNoSize()
{
    QWidget *form = Form1->Handle();
    if (!form->screen()->geometry().isEmpty())
        QSKIP("the screen has a size: test_application_sizeless_screen runs this on one of none");
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QCOMPARE(form->frameGeometry().topLeft(), QPoint(397, 282));

    QRect frame;
    int labelWidth = 0, textWidth = 0;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        frame = dialog->frameGeometry();
        const QLabel *label = dialog->findChild<QLabel *>();
        labelWidth = label->width();
        textWidth = label->fontMetrics().horizontalAdvance(label->text());
        dialog->accept();
    });
    ShowMessage("Remember: The smallest side must be 3");
    QVERIFY(frame.isValid());
    const QRect formFrame = form->frameGeometry();
    // Within a pixel of the form's centre: an even and an odd size cannot both meet it exactly.
    QVERIFY2((frame.center() - formFrame.center()).manhattanLength() <= 2,
             qPrintable(QStringLiteral("frame %1,%2 %3x%4 over the form's %5,%6 %7x%8")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(formFrame.x())
                            .arg(formFrame.y())
                            .arg(formFrame.width())
                            .arg(formFrame.height())));
    QCOMPARE_GE(frame.x(), 0);
    QCOMPARE_GE(frame.y(), 0);
    QCOMPARE_GE(labelWidth, textWidth);
}

// A part of the QApplication whose destruction takes ten minutes.
class Stuck : public QObject
{
public:
    using QObject::QObject;
    ~Stuck() override { std::this_thread::sleep_for(std::chrono::minutes(10)); }
};

int main(int argc, char *argv[])
{
    // Read before the application, which may take arguments out of argv.
    const QByteArrayView mode = argc == 2 ? QByteArrayView(argv[1]) : QByteArrayView();
    if (mode == WithoutAForm) {
        TApplication application(argc, argv);
        return 0;
    }
    if (mode == MenuWords) {
        TApplication application(argc, argv, StopSign, vcl::CommandLine::LeftToQt);
        Application->CreateForm(Form1);
        QWidget *form = Form1->Handle();
        // The words alone: without the shortcuts Qt puts after some of them.
        QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus);
        const auto words = [](const QMenu *menu) {
            QStringList texts;
            for (const QAction *action : menu->actions())
                texts << action->text();
            return texts.join(u'|');
        };
        const std::unique_ptr<QMenu> editMenu(
            form->findChild<QLineEdit *>()->createStandardContextMenu());
        std::printf("%s\n", qPrintable(words(editMenu.get())));
        auto *picture = form->findChild<QAbstractScrollArea *>();
        QContextMenuEvent click(QContextMenuEvent::Mouse, {5, 5},
                                picture->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(picture->viewport(), &click);
        const auto *pictureMenu = picture->findChild<QMenu *>();
        std::printf("%s\n", pictureMenu ? qPrintable(words(pictureMenu)) : "no menu");
        std::printf("%s|%s\n", qPrintable(form->windowTitle()),
                    qPrintable(form->findChild<QPushButton *>()->text()));
        return 0;
    }
    if (mode == HangingTeardown || mode == QuickTeardown || mode == NoRoomForAThread) {
        TApplication application(argc, argv);
        if (mode == HangingTeardown)
            new Stuck(qApp);
        QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
        const int status = application.Run();
        if (mode == NoRoomForAThread) {
            // A thread's stack takes 8 MB of address space: 4 MB more than is mapped is left.
            rlimit limit {};
            getrlimit(RLIMIT_AS, &limit);
            limit.rlim_cur = static_cast<rlim_t>(measure::mappedKiB() + 4 * 1024) * 1024;
            setrlimit(RLIMIT_AS, &limit);
        }
        return status;
    }
    // The program's own application, its command line the test's.
    TApplication application(argc, argv, StopSign, vcl::CommandLine::LeftToQt);
    Application->CreateForm(Form1);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_application.moc"
