#pragma once

// Where the layer's windows open, for the layer's own sources and their tests.

#include <QPoint>
#include <QRect>

#include <functional>

class QWidget;

namespace vcl {

// The top-left corner for a window frame so that it lies on area: where it is when it fits,
// moved just enough when it does not, at the area's top-left corner when it is larger; where it
// is when the area has no size.
QPoint fitInto(const QRect &frame, const QRect &area);

// Puts window's frame where place says for a frame of the size given, now and again once the
// window manager has framed it, as only then is the frame's size known. Nothing is placed where
// clients cannot place their windows (Wayland).
void keepPlaced(QWidget *window, std::function<QPoint(QSize frame)> place);

} // namespace vcl
