#include "vcl/forms.h"
#include "vcl/qt_support.h"

#include <QApplication>
#include <QDirIterator>
#include <QIcon>
#include <QWidget>

#include <utility>

TApplication *Application = nullptr;

namespace {

class FormWidget : public QWidget
{
public:
    explicit FormWidget(std::function<void()> resized) : resized(std::move(resized)) { }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        resized();
    }

private:
    std::function<void()> resized;
};

} // namespace

TForm::TForm(TComponent *Owner, const TFormDescription &description)
    : TControl(Owner, nullptr, new FormWidget([this] { AlignControls(); }))
{
    QWidget *form = Handle();
    form->setWindowTitle(vcl::toQString(description.Caption));
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, vcl::toQColor(description.Color));
    form->setPalette(palette);
    form->setAutoFillBackground(true);
    SetFont(description.Font);
    // The stored place, not centred: the left and top of the frame.
    form->move(description.Left, description.Top);
    form->resize(description.ClientWidth, description.ClientHeight);
}

void TForm::Show()
{
    Handle()->show();
}

TApplication::TApplication(int &argc, char **argv)
    : TComponent(nullptr), qt(std::make_unique<QApplication>(argc, argv))
{
    Application = this;
    // The program's main icon, in whatever sizes it carries them under :/MAINICON, for every
    // window it opens.
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/MAINICON"), QDir::Files, QDirIterator::Subdirectories);
    while (sizes.hasNext())
        icon.addFile(sizes.next());
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
}

TApplication::~TApplication()
{
    // The forms' widgets need the QApplication: they go first.
    DestroyComponents();
    qt.reset();
    Application = nullptr;
}

int TApplication::Run()
{
    if (mainForm)
        mainForm->Show();
    return QApplication::exec();
}
