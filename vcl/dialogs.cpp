#include "vcl/dialogs.h"
#include "vcl/application_title.h"
#include "vcl/qt_support.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

TMessageHandler messageHandler;

// Shown in the middle of the screen, placed once its size is final.
class MessageDialog : public QDialog
{
public:
    using QDialog::QDialog;

    QString message;

protected:
    // Ctrl+C copies the message, as message boxes on other desktops let a user do.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->matches(QKeySequence::Copy))
            QGuiApplication::clipboard()->setText(message);
        else
            QDialog::keyPressEvent(event);
    }

    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        QRect frame = frameGeometry();
        frame.moveCenter(screen()->geometry().center());
        move(frame.topLeft());
    }
};

void showDialog(const String &message)
{
    MessageDialog dialog(QApplication::activeWindow(),
                         Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(vcl::applicationTitle());
    dialog.message = vcl::toQString(message);

    auto *text = new QLabel(dialog.message);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // As wide as the text up to half the screen, wrapping only beyond that, and wide enough for
    // the caption in a bold title bar beside the frame's buttons.
    const QScreen *screen = QGuiApplication::primaryScreen();
    QFont titleFont = text->font();
    titleFont.setBold(true);
    const int natural =
        std::max(text->fontMetrics().horizontalAdvance(text->text()),
                 QFontMetrics(titleFont).horizontalAdvance(dialog.windowTitle()) + 96);
    text->setMinimumWidth(std::min(natural + 1, screen->geometry().width() / 2));

    // The one button is both default and cancel: Enter, Escape and a click all close the dialog.
    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    ok->setMinimumWidth(75);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);

    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    dialog.exec();
}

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

TMessageHandler SetMessageHandler(TMessageHandler handler)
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
