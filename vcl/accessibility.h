#pragma once

// What screen readers are told of the layer's own widgets: each kind's factory, defined and
// registered with the widget it speaks for, and installAccessibility(), which installs them.

#include <QAccessible>

namespace vcl {

// Registers a factory of the file it stands in, for installAccessibility() to install:
//     const vcl::AccessibleFactory formFactory(accessibleForm);
class AccessibleFactory
{
public:
    explicit AccessibleFactory(QAccessible::InterfaceFactory factory);
};

// Installs the registered factories, and the picture box's, once for each application: called by
// every control and by the message dialog before its widget is made. Not as the application
// starts: Qt 6.4 drops the factories installed while it is being made.
void installAccessibility();

} // namespace vcl
