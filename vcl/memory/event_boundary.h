#pragma once

// Where an event Qt delivers to one of the layer's widgets meets the layer's code. Qt's event
// dispatch is not written for exceptions to pass through it, so none may leave a widget.

#include <QEvent>

#include <new>
#include <utility>

namespace vcl {

// Delivers event with deliver, the widget's own handling. An event that runs out of memory is
// dropped: taken as handled, so that it goes to no one else, and the program goes on with what
// the handler had done of it.
template<class Deliver> bool deliverOrDrop(QEvent *event, Deliver &&deliver) noexcept
{
    try {
        return std::forward<Deliver>(deliver)();
    } catch (const std::bad_alloc &) {
        event->accept();
        return true;
    }
}

// A Qt widget whose every event meets deliverOrDrop: the boundary for the widgets that need no
// handling of their own in event().
template<class Widget> class EventBoundary : public Widget
{
public:
    using Widget::Widget;

protected:
    bool event(QEvent *event) override
    {
        return deliverOrDrop(event, [&] { return Widget::event(event); });
    }
};

} // namespace vcl
