#include "vcl/qt/window_image.h"

#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// Whether top-level widget `window` has an image the size of the window to paint on. The image
// is made here, as Qt's repaint would make it next, so that the repaint finds it made.
bool hasImage(QWidget &window) noexcept
{
    QBackingStore *store = window.backingStore();
    if (!store)
        return true;
    try {
        if (store->size() != window.size())
            store->resize(window.size());
    } catch (...) {
        return false;
    }
    const QPaintDevice *device = store->paintDevice();
    if (!device)
        return false;
    const auto *image = dynamic_cast<const QImage *>(device);
    return !image || !image->isNull();
}

// Holds back the two events that have a window paint, a widget's update request and its
// window's exposure, until the window has an image; what is left unpainted stays to be painted,
// and the next update or exposure with an image paints it.
class ImageGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest) {
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->isWindow())
                return !hasImage(*widget);
        } else if (event->type() == QEvent::Expose) {
            if (QWidget *widget = widgetOf(qobject_cast<QWindow *>(watched)))
                return !hasImage(*widget);
        }
        return false;
    }

private:
    static QWidget *widgetOf(const QWindow *window)
    {
        if (!window)
            return nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->windowHandle() == window)
                return widget;
        return nullptr;
    }
};

} // namespace

namespace vcl {

void paintOnlyWithAnImage()
{
    // The application's child, gone with it: a later application has none until asked.
    static QPointer<ImageGuard> guard;
    if (!guard && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(guard = new ImageGuard(qApp));
}

} // namespace vcl
