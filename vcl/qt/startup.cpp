#include "vcl/qt/startup.h"
#include "vcl/qt/session_services.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QLocale>
#include <QPluginLoader>
#include <QSemaphore>
#include <QThreadPool>
#include <QTranslator>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <stop_token>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace vcl {

namespace {

// The platform asked for, as Qt reads it: entries separated by ";", each a name with arguments
// after ":".
QStringList requestedPlatforms()
{
    QStringList names;
    for (const QString &entry :
         qEnvironmentVariable("QT_QPA_PLATFORM").split(u';', Qt::SkipEmptyParts))
        names << entry.section(u':', 0, 0).toLower();
    return names;
}

// The form's place and the centred dialog are part of the program's design, and only on X11
// can a client place its windows: X11 where there is an X server, Wayland where there is none.
// Wayland is left out where libwayland could find no compositor, or it complains on its own.
// Returns whether the choice was made here, not by the user.
bool choosePlatform()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return false;
    const bool waylandReachable = qEnvironmentVariableIsSet("WAYLAND_SOCKET") ||
        !qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") ||
        QDir::isAbsolutePath(qEnvironmentVariable("WAYLAND_DISPLAY"));
    qputenv("QT_QPA_PLATFORM", waylandReachable ? "xcb;wayland" : "xcb");
    return true;
}

QStringList installedPlatforms()
{
    QStringList folders;
    for (const QString &path : QCoreApplication::libraryPaths())
        folders << path + QStringLiteral("/platforms");
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM_PLUGIN_PATH"))
        folders << qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    QStringList keys;
    for (const QString &folder : folders) {
        for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files)) {
            const QJsonObject data = QPluginLoader(file.filePath()).metaData();
            const QJsonArray fileKeys = data.value(QLatin1String("MetaData"))
                                            .toObject()
                                            .value(QLatin1String("Keys"))
                                            .toArray();
            for (const QJsonValue key : fileKeys)
                keys << key.toString().toLower();
        }
    }
    keys.sort();
    keys.removeDuplicates();
    return keys;
}

// What the program's messages begin with: the executable's name, else the name it gives itself.
QByteArray programName;
bool platformChosenHere = false;

// What is missing, in one line, when none of the platforms asked for could start.
QString whyNoPlatform()
{
    const QStringList installed = installedPlatforms();
    QStringList reasons;
    for (const QString &name : requestedPlatforms()) {
        if (name == QLatin1String("xcb")) {
            const QString display = qEnvironmentVariable("DISPLAY");
            reasons << (display.isEmpty()
                            ? QStringLiteral("no display: DISPLAY is not set")
                            : QStringLiteral("cannot connect to the display \"%1\"").arg(display));
        } else if (!installed.contains(name)) {
            if (!platformChosenHere)
                reasons << QStringLiteral("no platform \"%1\" is installed (QT_QPA_PLATFORM); "
                                          "there are %2")
                               .arg(name, installed.join(QLatin1String(", ")));
        } else if (name.startsWith(QLatin1String("wayland"))) {
            reasons << QStringLiteral("cannot connect to the Wayland display \"%1\"")
                           .arg(qEnvironmentVariable("WAYLAND_DISPLAY",
                                                     QStringLiteral("wayland-0")));
        } else {
            reasons << QStringLiteral("the platform \"%1\" could not start").arg(name);
        }
    }
    return reasons.join(QLatin1String("; "));
}

// Qt's messages while it starts, held back: those of a platform that did not start are dropped
// once another has, and Qt's own end when none can (an abort, with advice to reinstall) becomes
// one line that says what is missing, and exit status 1.
struct StartMessage
{
    QtMsgType type;
    const char *file, *function, *category;
    int line;
    QString text;
};
std::mutex startMessagesLock;
std::vector<StartMessage> startMessages;
QtMessageHandler handlerAfterStart = nullptr;

void passOn(const StartMessage &message)
{
    handlerAfterStart(
        message.type,
        QMessageLogContext(message.file, message.line, message.function, message.category),
        message.text);
}

void holdStartMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const std::lock_guard lock(startMessagesLock);
    const StartMessage message {type,         context.file, context.function, context.category,
                                context.line, text};
    if (type == QtFatalMsg) {
        if (QGuiApplication::platformName().isEmpty()) {
            if (!programName.isEmpty())
                std::fprintf(stderr, "%s: ", programName.constData());
            std::fprintf(stderr, "%s\n", qPrintable(whyNoPlatform()));
            std::_Exit(EXIT_FAILURE);
        }
        // Any other end is Qt's own, told as Qt tells it, with what led to it.
        for (const StartMessage &held : std::exchange(startMessages, {}))
            passOn(held);
        passOn(message);
        return;
    }
    if (context.category && qstrcmp(context.category, "qt.qpa.plugin") == 0) {
        // Qt says this after each platform that failed: what came before was about that one.
        startMessages.clear();
        return;
    }
    startMessages.push_back(message);
}

// FcInit on a thread of its own. A program that ends before it asked for a font waits for it
// at exit: a thread still joinable then would end the program through std::terminate.
class FontconfigStart
{
public:
    FontconfigStart() = default;
    FontconfigStart(const FontconfigStart &) = delete;
    FontconfigStart &operator=(const FontconfigStart &) = delete;
    ~FontconfigStart() { await(); }

    void begin()
    {
        await();
        try {
            thread = std::thread([] { FcInit(); });
        } catch (const std::exception &) {
            // No thread to be had: Qt starts fontconfig itself once it needs a font.
        }
    }
    void await()
    {
        if (thread.joinable())
            thread.join();
    }

private:
    std::thread thread;
};

FontconfigStart fontconfigStart;

// Qt paints large areas and scales large images in parts on its global thread pool, and waits
// for every part: one whose thread could not be made, as when memory has run out, it waits for
// for ever. The pool's threads are made now, while there is memory, and kept.
void keepPaintingThreads()
{
    QThreadPool *pool = QThreadPool::globalInstance();
    // A few are as fast for the window's fills as a thread per core.
    pool->setMaxThreadCount(std::min(pool->maxThreadCount(), 4));
    pool->setExpiryTimeout(-1);
    // Each task holds its thread until all have one, so that no thread runs two. A task whose
    // thread could not be made never runs: it is waited for a while only, and what the tasks
    // share outlives it.
    struct Meeting
    {
        QSemaphore arrived, leave, left;
    };
    const auto meeting = std::make_shared<Meeting>();
    const int threads = pool->maxThreadCount();
    for (int i = 0; i < threads; ++i)
        pool->start([meeting] {
            meeting->arrived.release();
            meeting->leave.acquire();
            meeting->left.release();
        });
    int arrived = 0;
    while (arrived < threads && meeting->arrived.tryAcquire(1, 2000))
        ++arrived;
    meeting->leave.release(threads);
    meeting->left.acquire(arrived);
}

// Qt's own words (the menus' Undo, Copy, Select All) in the user's language, as Debian installs
// Qt's translations; the program's own texts are English whatever the language.
void translateQt(QApplication *application)
{
    auto *translator = new QTranslator(application);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void awaitFontconfig()
{
    fontconfigStart.await();
}

std::unique_ptr<QApplication> startApplication(int &argc, char **argv, const ProgramText &program)
{
    // Before fontconfig's thread: an answer on the command line needs no fonts.
    readCommandLine(argc, argv, program);
    programName = QByteArray(program.name.data(), static_cast<qsizetype>(program.name.size()));
    return startApplication(argc, argv);
}

std::unique_ptr<QApplication> startApplication(int &argc, char **argv)
{
    fontconfigStart.begin();
    if (argc > 0 && argv[0] && *argv[0])
        programName = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toLocal8Bit();
    platformChosenHere = choosePlatform();
    leaveOutSilentSessionServices();
    handlerAfterStart = qInstallMessageHandler(holdStartMessage);
    auto qt = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(handlerAfterStart);
    translateQt(qt.get());
    keepPaintingThreads();
    const std::lock_guard lock(startMessagesLock);
    for (const StartMessage &message : std::exchange(startMessages, {}))
        passOn(message);
    return qt;
}

TeardownDeadline::TeardownDeadline(std::chrono::milliseconds limit, int status)
{
    try {
        watch = std::jthread([limit, status](std::stop_token stop) {
            std::mutex mutex;
            std::condition_variable_any woken;
            std::unique_lock lock(mutex);
            woken.wait_for(lock, stop, limit, [] { return false; });
            if (stop.stop_requested())
                return;
            std::fflush(nullptr);
            std::_Exit(status);
        });
    } catch (const std::system_error &) {
        // No room for a thread, as when the address space is all but full: the teardown goes on
        // unwatched, as any Qt program's does, rather than end the program here.
    }
}

} // namespace vcl
