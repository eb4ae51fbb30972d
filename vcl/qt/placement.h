#pragma once

// Where the layer's windows open, for the layer's own sources and their tests.

#include <QPoint>
#include <QRect>

#include <functional>

class QWidget;

namespace vcl {

// A window frame made to lie wholly on area: where it is when it fits, moved just enough when it
// does not, and cut to the area's width or height where it is wider or higher; as it is when the
// area has no size.
QRect fitInto(const QRect &frame, const QRect &area);

// Gives window's frame the place and size that place says for a frame of the size given, now
// and again once the window manager has framed it, as only then is the frame's size known.
// Nothing is placed where clients cannot place their windows (Wayland).
void keepPlaced(QWidget *window, std::function<QRect(QSize frame)> place);

} // namespace vcl
