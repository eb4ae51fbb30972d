#pragma once

#include <QAccessible>
#include <QList>
#include <QMetaEnum>
#include <QStringList>

// While it lives, the accessibility events the program sends are kept here instead of going to
// the accessibility bus. Qt passes events on only while accessibility is active, so the tests
// that use it run on a desktop with an accessibility bus that is switched on.
class AccessibilityRecorder
{
public:
    struct Event
    {
        QAccessible::Event type = QAccessible::InvalidEvent;
        const QObject *object = nullptr;
        int cursor = -1;
        int selectionStart = -1, selectionEnd = -1;
        QString removed, inserted;
    };

    AccessibilityRecorder() : previous(QAccessible::installUpdateHandler(record))
    {
        events().clear();
    }
    ~AccessibilityRecorder()
    {
        QAccessible::installUpdateHandler(previous);
        events().clear();
    }
    AccessibilityRecorder(const AccessibilityRecorder &) = delete;
    AccessibilityRecorder &operator=(const AccessibilityRecorder &) = delete;

    // What was sent about object, in order, each event by its name in QAccessible::Event.
    static QStringList namesFor(const QObject *object)
    {
        const QMetaEnum names = QMetaEnum::fromType<QAccessible::Event>();
        QStringList result;
        for (const Event &event : events())
            if (event.object == object)
                result << QString::fromLatin1(names.valueToKey(event.type));
        return result;
    }

    static QList<Event> of(const QObject *object, QAccessible::Event type)
    {
        QList<Event> result;
        for (const Event &event : events())
            if (event.object == object && event.type == type)
                result << event;
        return result;
    }

    static void clear() { events().clear(); }

private:
    static QList<Event> &events()
    {
        static QList<Event> recorded;
        return recorded;
    }

    static void record(QAccessibleEvent *event)
    {
        Event kept;
        kept.type = event->type();
        kept.object = event->object();
        switch (event->type()) {
        case QAccessible::TextUpdated: {
            const auto *update = static_cast<QAccessibleTextUpdateEvent *>(event);
            kept.removed = update->textRemoved();
            kept.inserted = update->textInserted();
            kept.cursor = update->cursorPosition();
            break;
        }
        case QAccessible::TextInserted:
            kept.inserted = static_cast<QAccessibleTextInsertEvent *>(event)->textInserted();
            break;
        case QAccessible::TextRemoved:
            kept.removed = static_cast<QAccessibleTextRemoveEvent *>(event)->textRemoved();
            break;
        case QAccessible::TextCaretMoved:
            kept.cursor = static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition();
            break;
        case QAccessible::TextSelectionChanged: {
            const auto *selection = static_cast<QAccessibleTextSelectionEvent *>(event);
            kept.selectionStart = selection->selectionStart();
            kept.selectionEnd = selection->selectionEnd();
            kept.cursor = selection->cursorPosition();
            break;
        }
        default:
            break;
        }
        events() << kept;
    }

    QAccessible::UpdateHandler previous;
};
