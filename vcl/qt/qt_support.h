#pragma once

// Conversions between the layer's types and Qt's, for the layer's own sources only.

#include "vcl/graphics.h"
#include "vcl/sysutils.h"

#include <QFont>
#include <QString>

#include <string_view>

namespace vcl {

inline QString toQString(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline String fromQString(const QString &text)
{
    return text.toLatin1().toStdString();
}

// How much larger than its default the desktop draws its text, 1 where it does not: the forms'
// sizes and fonts are made larger by as much, as Qt makes everything larger on a screen of
// higher resolution.
qreal desktopTextScale();
// A size of a form's description at the desktop's text scale.
int scaledToDesktop(int size);

// At the desktop's text scale.
QFont toQFont(const TFontDescription &font);

// Whether the windows are on a Wayland compositor: clients there do not place their windows, and
// on some desktops draw their own title bars.
bool onWayland();

} // namespace vcl
