#include "vcl/controls.h"
#include "vcl/accessibility.h"
#include "vcl/qt/qt_support.h"

#include <QWidget>

#include <algorithm>
#include <iterator>

TControl::TControl(TComponent *Owner, TControl *Parent, QWidget *widget)
    : TComponent(Owner), widget(widget), parent(Parent)
{
    vcl::installAccessibility();
    if (parent) {
        widget->setParent(parent->widget);
        parent->children.push_back(this);
        takeParentFont();
    }
}

TControl::~TControl()
{
    // The child widgets belong to this widget too; their controls go first so each deletes its
    // own widget exactly once.
    DestroyComponents();
    if (parent)
        std::erase(parent->children, this);
    delete widget;
}

TBounds TControl::BoundsRect() const
{
    const QRect r = widget->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

void TControl::SetBoundsRect(const TBounds &bounds)
{
    widget->setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
    anchoredBounds = bounds;
    if (parent) {
        rightGap = parent->widget->width() - (bounds.Left + bounds.Width);
        bottomGap = parent->widget->height() - (bounds.Top + bounds.Height);
    }
}

void TControl::SetDesignedBounds(const TBounds &designed)
{
    SetBoundsRect({vcl::scaledToDesktop(designed.Left), vcl::scaledToDesktop(designed.Top),
                   vcl::scaledToDesktop(designed.Width), vcl::scaledToDesktop(designed.Height)});
}

void TControl::SetAlign(TAlign value)
{
    align = value;
    realign();
}

void TControl::SetAnchors(TAnchors value)
{
    anchors = value;
    realign();
}

void TControl::realign()
{
    if (parent)
        followParent(parent->widget->width(), parent->widget->height());
}

TFontDescription TControl::Font() const
{
    if (parentFont && parent)
        return parent->Font();
    return font;
}

void TControl::SetFont(const TFontDescription &value)
{
    fontName = value.Name;
    font = value;
    font.Name = fontName;
    widget->setFont(vcl::toQFont(font));
    parentFont = false;
    for (TControl *child : children)
        child->takeParentFont();
}

// Given to the widget as its own rather than left to Qt: under a style sheet Qt stops passing a
// parent's font on, to a widget put into its parent after it was made, as every control's widget
// is, and to any widget when the parent's font changes later.
void TControl::takeParentFont()
{
    if (!parentFont)
        return;
    widget->setFont(parent->widget->font());
    for (TControl *child : children)
        child->takeParentFont();
}

void TControl::SetTabOrder(int order)
{
    tabOrder = order;
}

void TControl::AlignControls()
{
    for (TControl *child : children)
        child->followParent(widget->width(), widget->height());
}

void TControl::Loaded()
{
    std::vector<TControl *> stops;
    std::ranges::copy_if(children, std::back_inserter(stops),
                         [](auto *c) { return c->tabOrder >= 0; });
    std::ranges::stable_sort(stops, {}, &TControl::tabOrder);
    for (std::size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1]->widget, stops[i]->widget);
}

// An edge anchored on both sides stretches with the parent; one anchored on the far side only
// moves with it. A control aligned to the bottom spans the parent's width and sits on its
// bottom edge.
void TControl::followParent(int parentWidth, int parentHeight)
{
    TBounds r = anchoredBounds;
    int right = rightGap, bottom = bottomGap;
    TAnchors kinds = anchors;
    if (align == alBottom) {
        r.Left = right = bottom = 0;
        kinds |= akLeft | akRight | akBottom;
    }
    if ((kinds & akRight) && (kinds & akLeft))
        r.Width = parentWidth - right - r.Left;
    else if (kinds & akRight)
        r.Left = parentWidth - right - r.Width;
    if ((kinds & akBottom) && (kinds & akTop))
        r.Height = parentHeight - bottom - r.Top;
    else if (kinds & akBottom)
        r.Top = parentHeight - bottom - r.Height;
    widget->setGeometry(r.Left, r.Top, std::max(r.Width, 0), std::max(r.Height, 0));
}
