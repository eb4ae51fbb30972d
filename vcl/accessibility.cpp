#include "vcl/accessibility.h"
#include "vcl/grid/accessible.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QPointer>

void vcl::installAccessibility()
{
    // Qt forgets the factories as an application ends: each application gets them anew.
    static QPointer<QCoreApplication> installedFor;
    if (installedFor == QCoreApplication::instance())
        return;
    for (const auto factory : {vcl::accessibleForm, vcl::accessibleAlert, vcl::accessibleNotice})
        QAccessible::installFactory(factory);
    // The box is read a row at a time, never as one value of millions of characters.
    vcl::TextGridAccessible::install();
    installedFor = QCoreApplication::instance();
}
