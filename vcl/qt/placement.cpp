#include "vcl/qt/placement.h"
#include "vcl/qt/qt_support.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace vcl {

namespace {

// Watches the window until its frame is known, then places it once more and leaves it to the
// user: a window moved by hand stays where it was put.
class Placer : public QObject
{
public:
    Placer(QWidget *window, std::function<QRect(QSize)> place)
        : QObject(window), window(window), place(std::move(place))
    {
        apply();
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Some platforms know the frame when the window is shown, X11 once it has been mapped.
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)
            apply();
        return false;
    }

private:
    void apply()
    {
        const QWindow *handle = window->windowHandle();
        const QMargins margins = handle ? handle->frameMargins() : QMargins();
        if (done || (applied && margins == used))
            return;
        applied = true;
        used = margins;
        // Settled before the move below, whose own events come back here.
        done = !margins.isNull();
        if (done)
            window->removeEventFilter(this);
        const QRect frame = place(window->size().grownBy(margins));
        window->resize(frame.size().shrunkBy(margins));
        window->move(frame.topLeft());
    }

    QWidget *window;
    std::function<QRect(QSize)> place;
    QMargins used;
    bool applied = false;
    bool done = false;
};

} // namespace

QRect fitInto(const QRect &frame, const QRect &area)
{
    // A screen with no active output is 0 x 0 to Qt: that says nothing of where windows fit.
    if (area.isEmpty())
        return frame;
    const QSize size = frame.size().boundedTo(area.size());
    const auto fit = [](int start, int length, int areaStart, int areaLength) {
        return std::max(std::min(start, areaStart + areaLength - length), areaStart);
    };
    return {QPoint(fit(frame.x(), size.width(), area.x(), area.width()),
                   fit(frame.y(), size.height(), area.y(), area.height())),
            size};
}

void keepPlaced(QWidget *window, std::function<QRect(QSize frame)> place)
{
    if (onWayland())
        return;
    new Placer(window, std::move(place));
}

} // namespace vcl
