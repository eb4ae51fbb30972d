#include "vcl/extctrls.h"
#include "vcl/accessibility.h"
#include "vcl/memory/event_boundary.h"
#include "vcl/qt/qt_support.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include <new>

namespace {

// Classes of their own, by which screen readers' factory knows them.
class NoticeWidget : public vcl::EventBoundary<QWidget>
{
};
class NoticeText : public vcl::EventBoundary<QWidget>
{
public:
    using EventBoundary::EventBoundary;
};

// Orca speaks a notification's name but puts on a braille display, and keeps in its list of
// notifications, only the text of the labels in it that are showing and say more than the name.
class NoticeTextAccessible : public QAccessibleWidget
{
public:
    explicit NoticeTextAccessible(QWidget *text) : QAccessibleWidget(text, QAccessible::StaticText)
    {
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = false;
        return state;
    }
};

// A notification to screen readers, which speak one as it is shown, and its sentence as the text
// inside it. Orca hears of a change of name only on the object with the focus, and Qt sends no
// announcements.
QAccessibleInterface *accessibleNotice(const QString &, QObject *object)
{
    if (auto *notice = dynamic_cast<NoticeWidget *>(object))
        return new QAccessibleWidget(notice, QAccessible::Notification);
    if (auto *text = dynamic_cast<NoticeText *>(object))
        return new NoticeTextAccessible(text);
    return nullptr;
}

const vcl::AccessibleFactory noticeFactory(accessibleNotice);

} // namespace

TStatusNotice::TStatusNotice(TComponent *Owner, TControl *Parent)
    : TControl(Owner, Parent, new NoticeWidget)
{
    new NoticeText(Handle());
    // Hidden for good: not shown with its window, nor reached by Tab or a screen reader's review.
    Handle()->hide();
}

void TStatusNotice::Say(const String &Text)
{
    // A notice there is no memory for goes unsaid.
    try {
        QWidget *notice = Handle();
        notice->findChild<NoticeText *>()->setAccessibleName(vcl::toQString(Text));
        QAccessibleEvent shown(notice, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    } catch (const std::bad_alloc &) {
    }
}
