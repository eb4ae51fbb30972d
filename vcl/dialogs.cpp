#include "vcl/dialogs.h"
#include "vcl/accessibility.h"
#include "vcl/forms.h"
#include "vcl/memory/event_boundary.h"
#include "vcl/qt/application_title.h"
#include "vcl/qt/placement.h"
#include "vcl/qt/qt_support.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

namespace {

vcl::MessageHandler messageHandler;

class MessageDialog : public QDialog
{
public:
    using QDialog::QDialog;

    QString message;

protected:
    // Announced the moment it appears, as Qt's own message box is, so that a screen reader
    // speaks the message whenever the window manager gets round to activating the dialog.
    // Every event reaches the dialog here, where one that runs out of memory is dropped.
    bool event(QEvent *event) override
    {
        return vcl::deliverOrDrop(event, [&] {
            const bool handled = QDialog::event(event);
            if (event->type() == QEvent::Show) {
                QAccessibleEvent alert(this, QAccessible::Alert);
                QAccessible::updateAccessibility(&alert);
                if (QGuiApplication::platformName() == QLatin1String("xcb"))
                    windowHandle()->installEventFilter(this);
            }
            return handled;
        });
    }

    // Ctrl+C copies the message, as message boxes on other desktops let a user do.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->matches(QKeySequence::Copy))
            QGuiApplication::clipboard()->setText(message);
        else if (!closingKey(event))
            QDialog::keyPressEvent(event);
    }

    void keyReleaseEvent(QKeyEvent *event) override
    {
        if (!closingKey(event))
            QDialog::keyReleaseEvent(event);
    }

    // The OK button would take Enter on its press: the dialog takes it first, wherever the focus.
    // Any X client may unmap or destroy the dialog's window: a message that nobody can see or
    // close counts as dismissed, and the command goes on. One the window manager minimises, alone
    // or with the form, is only out of sight: the manager says so just after hiding it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == windowHandle() && event->type() == QEvent::Expose) {
            if (windowHandle()->isExposed())
                exposed = true;
            else if (exposed)
                QTimer::singleShot(SaidMinimisedWithin, this, [this] {
                    if (isVisible() && !windowHandle()->isExposed() && !minimised(windowHandle()) &&
                        !minimised(windowHandle()->transientParent()))
                        reject();
                });
            return false;
        }
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
            closingKey(static_cast<QKeyEvent *>(event)))
            return true;
        return QDialog::eventFilter(watched, event);
    }

    // A message keeps its size: where the title bar offers to maximise it anyway (Qt's own, on
    // some Wayland desktops), a press changes nothing.
    void changeEvent(QEvent *event) override
    {
        QDialog::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange && isMaximized())
            setWindowState(windowState() & ~Qt::WindowMaximized);
    }

private:
    static constexpr std::chrono::milliseconds SaidMinimisedWithin {500};
    static bool minimised(const QWindow *window)
    {
        return window && (window->windowStates() & Qt::WindowMinimized);
    }

    // Enter and Escape close the dialog as the key comes up, as Space on OK does: Qt's
    // accessibility bridge may still hold the release, and loses it unfreed if its window has gone
    // by then (Qt 6.4). Only a release whose press came here counts: the press of Enter on the
    // form's button opens the dialog, and comes up here. Returns whether the key was one of them.
    bool closingKey(QKeyEvent *event)
    {
        const int key = event->key();
        if ((key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) ||
            (event->modifiers() & ~Qt::KeypadModifier))
            return false;
        if (event->type() == QEvent::KeyPress) {
            pressed = key;
        } else if (key == pressed && !event->isAutoRepeat()) {
            pressed = 0;
            if (key == Qt::Key_Escape)
                reject();
            else
                accept();
        }
        event->accept();
        return true;
    }

    int pressed = 0;
    bool exposed = false;
};

// The bar Qt draws itself on Wayland desktops that leave window decoration to the client
// (GNOME's, Weston): its caption is centred across the bar in 14-pixel type, and gives way to
// the icon and a margin on the left and to three buttons on the right.
constexpr int ClientBarCaptionPixels = 14;
constexpr int ClientBarWidestSide = 77;

void showDialog(const String &message)
{
    vcl::installAccessibility();
    // The main form's modal dialog, so that the window manager or compositor keeps it above the
    // form and knows whose it is, whichever window happens to be active.
    QWidget *owner =
        Application && Application->MainForm() ? Application->MainForm()->Handle() : nullptr;
    MessageDialog dialog(owner,
                         Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(vcl::applicationTitle());
    dialog.message = vcl::toQString(message);

    // A label of a button reads "&" as a mnemonic's mark: each one is doubled to be shown as it is.
    auto *text = new QLabel(QString(dialog.message).replace(u'&', QStringLiteral("&&")));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // As wide as the text up to half the screen, wrapping only beyond that, and wide enough for
    // the caption in a bold title bar beside the frame's buttons. The screen is the main
    // form's, where the dialog is centred. One with no active output is 0 x 0 to Qt, which
    // says nothing of its width or its middle.
    const QScreen *screen = owner ? owner->screen() : dialog.screen();
    const bool sized = !screen->geometry().isEmpty();
    QFont titleFont = text->font();
    titleFont.setBold(true);
    int caption = QFontMetrics(titleFont).horizontalAdvance(dialog.windowTitle()) + 96;
    if (vcl::onWayland()) {
        QFont barFont = text->font();
        barFont.setPixelSize(ClientBarCaptionPixels);
        caption = std::max(caption,
                           QFontMetrics(barFont).horizontalAdvance(dialog.windowTitle()) +
                               2 * ClientBarWidestSide);
    }
    const int natural = std::max(text->fontMetrics().horizontalAdvance(dialog.message), caption);
    text->setMinimumWidth(sized ? std::min(natural + 1, screen->geometry().width() / 2)
                                : natural + 1);

    // The one button is both default and cancel: Enter, Escape and a click all close the dialog.
    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    ok->setMinimumWidth(75);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    ok->installEventFilter(&dialog);
    text->installEventFilter(&dialog);
    // The message is spoken with the focus on OK, which a screen reader presents however the
    // dialog was opened, even when it heard of the dialog's window too late to present that.
    text->setBuddy(ok);

    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    layout->activate();
    // The size the text and the button ask for, but no more than the screen leaves for the
    // window and a frame `border` larger: a style sheet may ask for any size, and a window tens
    // of thousands of pixels a side takes gigabytes to draw. The text wraps within what is left;
    // what still does not fit is cut.
    const QSize wanted = layout->totalSizeHint();
    const auto fitOnScreen = [&dialog, layout, screen, wanted](QSize border) {
        const QSize room = (screen->availableGeometry().size() - border).expandedTo({1, 1});
        const int width = std::min(wanted.width(), room.width());
        const int height =
            layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : wanted.height();
        dialog.setFixedSize(width, std::min(height, room.height()));
    };
    // Until the window manager has framed the dialog, its frame is taken to be the form's.
    const QMargins formFrame =
        owner && owner->windowHandle() ? owner->windowHandle()->frameMargins() : QMargins();
    if (sized)
        fitOnScreen({formFrame.left() + formFrame.right(), formFrame.top() + formFrame.bottom()});
    else
        dialog.setFixedSize(wanted);

    // The whole framed dialog in the middle of the form's screen, and within its room for
    // windows; on a screen of no size, centred over the form's frame, and without a form, where
    // Qt and the window manager put it.
    if (sized || owner) {
        vcl::keepPlaced(&dialog, [&dialog, fitOnScreen, screen, owner, sized](QSize frame) {
            if (!sized) {
                QRect placed({}, frame);
                placed.moveCenter(owner->frameGeometry().center());
                return placed;
            }
            const QSize border = frame - dialog.size();
            fitOnScreen(border);
            QRect placed({}, dialog.size() + border);
            placed.moveCenter(screen->geometry().center());
            return vcl::fitInto(placed, screen->availableGeometry());
        });
    }
    dialog.exec();
}

// The dialog is an alert to screen readers. Its message labels its OK button rather than being
// the dialog's description as well: a screen reader would speak it once for each.
QAccessibleInterface *accessibleAlert(const QString &, QObject *object)
{
    if (auto *dialog = dynamic_cast<MessageDialog *>(object))
        return new QAccessibleWidget(dialog, QAccessible::AlertMessage);
    return nullptr;
}

const vcl::AccessibleFactory alertFactory(accessibleAlert);

} // namespace

void ShowMessage(const String &Msg)
{
    if (messageHandler)
        messageHandler(Msg);
    else if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        showDialog(Msg);
    else
        std::fprintf(stderr, "%s\n", Msg.c_str());
}

vcl::MessageHandler vcl::setMessageHandler(MessageHandler handler)
{
    return std::exchange(messageHandler, std::move(handler));
}

void vcl::showMessageWhereNothingMayThrow(const char *message) noexcept
{
    try {
        ShowMessage(message);
    } catch (...) {
        std::fprintf(stderr, "%s\n", message);
    }
}
