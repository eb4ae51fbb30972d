#pragma once

// Conversions between the layer's types and Qt's, for the layer's own sources only.

#include "vcl/graphics.h"
#include "vcl/sysutils.h"

#include <QColor>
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

QFont toQFont(const TFontDescription &font);
QColor toQColor(TColor color);

} // namespace vcl
