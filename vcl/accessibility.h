#pragma once

// What screen readers are told of the layer's own widgets: one factory for each kind, defined
// with the widget it speaks for, and installAccessibility(), which installs them.

class QAccessibleInterface;
class QObject;
class QString;

namespace vcl {
QAccessibleInterface *accessibleForm(const QString &, QObject *object); // forms.cpp
QAccessibleInterface *accessibleAlert(const QString &, QObject *object); // dialogs.cpp
QAccessibleInterface *accessibleNotice(const QString &, QObject *object); // extctrls.cpp

// Installs them all, and the picture box's, once for each application: called by every control
// and by the message dialog before its widget is made. Not as the application starts: Qt 6.4
// drops the factories installed while it is being made.
void installAccessibility();
} // namespace vcl
