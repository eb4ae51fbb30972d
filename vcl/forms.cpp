#include "vcl/forms.h"
#include "vcl/placement.h"
#include "vcl/qt_support.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QIcon>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

TApplication *Application = nullptr;

namespace {

class FormWidget : public QWidget
{
public:
    explicit FormWidget(std::function<void()> resized) : resized(std::move(resized)) { }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        resized();
    }

private:
    std::function<void()> resized;
};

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

QByteArray programName = "stop-sign";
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
std::vector<StartMessage> startMessages;

void holdStartMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg && QGuiApplication::platformName().isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", programName.constData(), qPrintable(whyNoPlatform()));
        std::_Exit(EXIT_FAILURE);
    }
    if (context.category && qstrcmp(context.category, "qt.qpa.plugin") == 0) {
        // Qt says this after each platform that failed: what came before was about that one.
        startMessages.clear();
        return;
    }
    startMessages.push_back(
        {type, context.file, context.function, context.category, context.line, text});
}

std::unique_ptr<QApplication> startQt(int &argc, char **argv)
{
    if (argc > 0 && argv[0] && *argv[0])
        programName = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toLocal8Bit();
    platformChosenHere = choosePlatform();
    const QtMessageHandler previous = qInstallMessageHandler(holdStartMessage);
    auto qt = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const StartMessage &message : std::exchange(startMessages, {}))
        previous(message.type,
                 QMessageLogContext(message.file, message.line, message.function, message.category),
                 message.text);
    return qt;
}

} // namespace

TForm::TForm(TComponent *Owner, const TFormDescription &description)
    : TControl(Owner, nullptr, new FormWidget([this] { AlignControls(); }))
{
    QWidget *form = Handle();
    form->setWindowTitle(vcl::toQString(description.Caption));
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, vcl::toQColor(description.Color));
    form->setPalette(palette);
    form->setAutoFillBackground(true);
    SetFont(description.Font);
    form->resize(description.ClientWidth, description.ClientHeight);
    // The stored place, not centred: the left and top of the frame, moved only as far as it
    // takes to bring the whole window onto the screen's free area.
    const QPoint designed(description.Left, description.Top);
    form->move(designed);
    vcl::keepPlaced(form, [designed](QSize frame) {
        const QScreen *screen = QGuiApplication::screenAt(designed);
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        return screen ? vcl::fitInto({designed, frame}, screen->availableGeometry()) : designed;
    });
}

void TForm::Show()
{
    Handle()->show();
}

TApplication::TApplication(int &argc, char **argv) : TComponent(nullptr), qt(startQt(argc, argv))
{
    Application = this;
    // The desktop knows the program by its entry, stop-sign.desktop, whatever the executable
    // is called: Wayland's app_id and the class in X11's WM_CLASS.
    QGuiApplication::setDesktopFileName(QStringLiteral("stop-sign"));
    QCoreApplication::setApplicationName(QStringLiteral("stop-sign"));
    // The program's main icon, in whatever sizes it carries them under :/MAINICON, for every
    // window it opens.
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/MAINICON"), QDir::Files, QDirIterator::Subdirectories);
    while (sizes.hasNext())
        icon.addFile(sizes.next());
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
}

TApplication::~TApplication()
{
    // The forms' widgets need the QApplication: they go first.
    DestroyComponents();
    qt.reset();
    Application = nullptr;
}

int TApplication::Run()
{
    if (mainForm)
        mainForm->Show();
    return QApplication::exec();
}

QString vcl::applicationTitle()
{
    return titleFromFileName(QCoreApplication::applicationFilePath());
}

QString vcl::titleFromFileName(const QString &path)
{
    QString name = QFileInfo(path).fileName();
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0)
        name.truncate(dot);
    const qsizetype first = !name.isEmpty() && name.front().isHighSurrogate() ? 2 : 1;
    return name.left(first) + name.mid(first).toLower();
}
