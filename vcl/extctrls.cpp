#include "vcl/extctrls.h"
#include "vcl/qt/accessibility.h"
#include "vcl/qt/event_boundary.h"
#include "vcl/qt/qt_support.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTimer>
#include <QWidget>

#include <new>

TTimer::TTimer(TComponent *Owner) : TComponent(Owner), timer(std::make_unique<QTimer>())
{
    // Delphi's default.
    timer->setInterval(1000);
    QObject::connect(timer.get(), &QTimer::timeout, [this] {
        if (OnTimer)
            OnTimer(this);
    });
}

TTimer::~TTimer() = default;

bool TTimer::Enabled() const
{
    return timer->isActive();
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled)
        timer->start();
    else
        timer->stop();
}

int TTimer::Interval() const
{
    return timer->interval();
}

void TTimer::SetInterval(int milliseconds)
{
    timer->setInterval(milliseconds);
}

namespace {

// A class of its own, by which screen readers' factory knows it.
class NoticeWidget : public vcl::EventBoundary<QWidget>
{
};

} // namespace

// A notification to screen readers, which speak one as it is shown, named by its sentence. Orca
// hears of a change of name only on the object with the focus, and Qt sends no announcements.
QAccessibleInterface *vcl::accessibleNotice(const QString &, QObject *object)
{
    if (auto *notice = dynamic_cast<NoticeWidget *>(object))
        return new QAccessibleWidget(notice, QAccessible::Notification);
    return nullptr;
}

TStatusNotice::TStatusNotice(TComponent *Owner, TControl *Parent)
    : TControl(Owner, Parent, new NoticeWidget)
{
    // Hidden for good: not shown with its window, nor reached by Tab or a screen reader's review.
    Handle()->hide();
}

void TStatusNotice::Say(const String &Text)
{
    // A notice there is no memory for goes unsaid.
    try {
        QWidget *notice = Handle();
        notice->setAccessibleName(vcl::toQString(Text));
        QAccessibleEvent shown(notice, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    } catch (const std::bad_alloc &) {
    }
}
