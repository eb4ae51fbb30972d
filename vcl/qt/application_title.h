#pragma once

#include <QString>

namespace vcl {
// The application title as the desktop shows it, without the layer's single-byte conversion.
QString applicationTitle();
// The title for an executable at path: its file name up to the first dot, lower case after the
// first letter.
QString titleFromFileName(const QString &path);
} // namespace vcl
