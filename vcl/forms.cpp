#include "vcl/forms.h"
#include "vcl/accessibility.h"
#include "vcl/extctrls.h"
#include "vcl/memory/event_boundary.h"
#include "vcl/memory/window_image.h"
#include "vcl/qt/placement.h"
#include "vcl/qt/qt_support.h"
#include "vcl/qt/startup.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDirIterator>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QScreen>
#include <QWidget>

#include <utility>

TApplication *Application = nullptr;

namespace {

// Every event reaches the form through the boundary, where one that runs out of memory is dropped.
class FormWidget : public vcl::EventBoundary<QWidget>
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

// The program's icon in the sizes it carries, known by their names and read only when a window
// asks for a pixmap. QIcon::addFile would read each file as it is added, and find out what it is
// by loading every image-format plugin.
class CarriedIconEngine : public QIconEngine
{
public:
    // The sizes carried in `folder` as <n>x<n>/<name>.png.
    CarriedIconEngine(const QString &folder, const QString &name)
    {
        QDirIterator sizes(folder, QDir::Dirs | QDir::NoDotAndDotDot);
        while (sizes.hasNext()) {
            const QString path = sizes.next();
            const int side = sizes.fileName().section(u'x', 0, 0).toInt();
            files.push_back({QSize(side, side), path + u'/' + name + QStringLiteral(".png")});
        }
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const File &file : files)
            sizes << file.size;
        return sizes;
    }
    bool isNull() override { return files.isEmpty(); }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return read().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return read().pixmap(size, mode, state);
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        read().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QIconEngine *clone() const override { return new CarriedIconEngine(*this); }

private:
    // Qt's own icon of the decoded sizes, made at the first pixmap asked for. The files are
    // PNGs, read by Qt's own reader of PNG alone.
    const QIcon &read()
    {
        if (decoded.isNull()) {
            for (const File &file : files) {
                QImageReader reader(file.path, "png");
                reader.setAutoDetectImageFormat(false);
                decoded.addPixmap(QPixmap::fromImageReader(&reader));
            }
        }
        return decoded;
    }

    struct File
    {
        QSize size;
        QString path;
    };
    QList<File> files;
    QIcon decoded;
};

// A form is an application window to screen readers (a frame), named by its caption, not the
// plain container a widget of its own class would be.
QAccessibleInterface *accessibleForm(const QString &, QObject *object)
{
    if (auto *form = dynamic_cast<FormWidget *>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    return nullptr;
}

const vcl::AccessibleFactory formFactory(accessibleForm);

} // namespace

TForm::TForm(TComponent *Owner, const TFormDescription &description)
    : TControl(Owner, nullptr, new FormWidget([this] { AlignControls(); }))
{
    QWidget *form = Handle();
    // A form can be grown past what memory has room to paint: it then waits for room.
    vcl::paintOnlyWithAnImage();
    form->setWindowTitle(vcl::toQString(description.Caption));
    form->setAutoFillBackground(true);
    SetFont(description.Font);
    form->resize(vcl::scaledToDesktop(description.ClientWidth),
                 vcl::scaledToDesktop(description.ClientHeight));
    // The stored place, not centred: the left and top of the frame, moved only as far as it
    // takes to bring the whole window onto the screen's free area, and made smaller where it is
    // larger than that area.
    const QPoint designed(vcl::scaledToDesktop(description.Left),
                          vcl::scaledToDesktop(description.Top));
    form->move(designed);
    vcl::keepPlaced(form, [designed](QSize frame) {
        const QScreen *screen = QGuiApplication::screenAt(designed);
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        const QRect stored(designed, frame);
        return screen ? vcl::fitInto(stored, screen->availableGeometry()) : stored;
    });
}

void TForm::Loaded()
{
    statusNotice = new TStatusNotice(this, this);
    TControl::Loaded();
}

void TForm::Show()
{
    Handle()->show();
}

void TForm::SayStatus(const String &text)
{
    statusNotice->Say(text);
}

TApplication::TApplication(int &argc, char **argv, const TApplicationDescription &description,
                           vcl::CommandLine commandLine)
    : TApplication(argc, argv, &description, commandLine)
{
}

TApplication::TApplication(int &argc, char **argv)
    : TApplication(argc, argv, nullptr, vcl::CommandLine::LeftToQt)
{
}

TApplication::TApplication(int &argc, char **argv, const TApplicationDescription *description,
                           vcl::CommandLine commandLine)
    : TComponent(nullptr),
      qt(description && commandLine == vcl::CommandLine::Read
             ? vcl::startApplication(
                   argc, argv,
                   {description->Command, description->Description, description->Version})
             : vcl::startApplication(argc, argv))
{
    Application = this;
    if (!description)
        return;
    const QString name = vcl::toQString(description->Name);
    QGuiApplication::setDesktopFileName(name);
    QCoreApplication::setApplicationName(name);
    // For every window it opens, in whatever sizes it carries.
    const QIcon icon(new CarriedIconEngine(vcl::toQString(description->Icon), name));
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
}

TApplication::~TApplication()
{
    // The forms' widgets need the QApplication: they go first.
    DestroyComponents();
    {
        // Qt's teardown takes milliseconds; one that hangs ends the program as it would have.
        const vcl::TeardownDeadline deadline(std::chrono::seconds(2), exitCode);
        qt.reset();
    }
    Application = nullptr;
}

int TApplication::Run()
{
    if (mainForm)
        mainForm->Show();
    exitCode = QApplication::exec();
    return exitCode;
}
