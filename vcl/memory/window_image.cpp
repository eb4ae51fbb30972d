#include "vcl/memory/window_image.h"

#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QWidget>

namespace {

// Whether top-level widget `window` has an image to paint on, as Qt's repaint has made it.
bool imageReady(const QWidget &window)
{
    QBackingStore *store = window.backingStore();
    if (!store)
        return true;
    const QPaintDevice *device = store->paintDevice();
    if (!device)
        return false;
    const auto *image = dynamic_cast<const QImage *>(device);
    return !image || !image->isNull();
}

// Drops each widget's paint while its window has no image, where Qt's own widgets would paint
// through painters that could not begin. Qt takes what it dropped for painted: the first paint
// of such a window that has an image again repaints all of it.
class ImageGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        // A window never shown paints only into what render() gives it.
        QWidget *window = widget->window();
        if (!window->isVisible())
            return false;
        if (!imageReady(*window)) {
            try {
                unpainted = window;
            } catch (...) {
                // Unremembered, it repaints what is next marked dirty.
            }
            return true;
        }
        // Nothing made on the way of every other paint, where memory may be short.
        if (unpainted == window) {
            unpainted = nullptr;
            window->update();
        }
        return false;
    }

private:
    // The window whose paints were dropped last; one at a time is enough to repaint it all.
    QPointer<QWidget> unpainted;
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
