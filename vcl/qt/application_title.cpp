/*
 * Cuts the title from the executable's path: /opt/PROJECT1.x.bin gives Project1.
 */
#include "vcl/qt/application_title.h"

#include <QCoreApplication>
#include <QFileInfo>

QString vcl::applicationTitle()
{
    return titleFromFileName(QCoreApplication::applicationFilePath());
}

QString vcl::titleFromFileName(const QString &path)
{
    QString name = QFileInfo(path).fileName();
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0)
        name.truncate(dot);
    // A first character stored as a surrogate pair keeps both halves; an empty name stays empty.
    const qsizetype first = !name.isEmpty() && name.front().isHighSurrogate() ? 2 : 1;
    return name.left(first) + name.mid(first).toLower();
}
