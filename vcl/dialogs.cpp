#include "vcl/dialogs.h"
#include "vcl/forms.h"
#include "vcl/qt_support.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cstdio>

namespace {

TMessageHandler messageHandler;

void showDialog(const String &message)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(vcl::applicationTitle());

    auto *text = new QLabel(vcl::toQString(message));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The one button is both default and cancel: Enter, Escape and a click all close the dialog.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    buttons->setCenterButtons(true);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);

    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    dialog.adjustSize();
    const QScreen *screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    QRect frame = dialog.frameGeometry();
    frame.moveCenter(screen->geometry().center());
    dialog.move(frame.topLeft());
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
