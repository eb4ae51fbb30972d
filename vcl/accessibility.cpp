#include "vcl/accessibility.h"
#include "vcl/grid/accessible.h"

#include <QCoreApplication>
#include <QPointer>

#include <vector>

namespace {

// Made at its first use: the files that register with it may be initialised before this one.
std::vector<QAccessible::InterfaceFactory> &factories()
{
    static std::vector<QAccessible::InterfaceFactory> registered;
    return registered;
}

} // namespace

vcl::AccessibleFactory::AccessibleFactory(QAccessible::InterfaceFactory factory)
{
    factories().push_back(factory);
}

void vcl::installAccessibility()
{
    // Qt forgets the factories as an application ends: each application gets them anew.
    static QPointer<QCoreApplication> installedFor;
    if (installedFor == QCoreApplication::instance())
        return;
    for (const QAccessible::InterfaceFactory factory : factories())
        QAccessible::installFactory(factory);
    // The box is read a row at a time, never as one value of millions of characters.
    vcl::TextGridAccessible::install();
    installedFor = QCoreApplication::instance();
}
