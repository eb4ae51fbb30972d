#pragma once

#include "vcl/classes.h"
#include "vcl/graphics.h"

#include <functional>
#include <string_view>

class QWidget;

enum TAlign { alNone, alBottom };
enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = unsigned;
enum TAlignment { taLeftJustify, taCenter };
enum TScrollStyle { ssNone, ssBoth };

using TNotifyEvent = std::function<void(TObject *Sender)>;

struct TBounds
{
    int Left, Top, Width, Height;
};

// A visible control over a Qt widget, which it owns. Its parent owns it in turn, and keeps it
// in place as the parent is resized.
class TControl : public TComponent
{
public:
    ~TControl() override;

    // The widget underneath, for the layer and for tests that look at what the user sees.
    QWidget *Handle() const { return widget; }

    TBounds BoundsRect() const;
    void SetBoundsRect(const TBounds &bounds);
    TAlign Align() const { return align; }
    void SetAlign(TAlign value);
    TAnchors Anchors() const { return anchors; }
    void SetAnchors(TAnchors value);
    // The font the control was last given, or its parent's while it has none of its own. Its
    // Name is the control's own copy, good until the next SetFont.
    TFontDescription Font() const;
    // The control's own font, from now on, in place of its parent's; the controls inside it
    // that have no font of their own take it too.
    void SetFont(const TFontDescription &font);
    // The place in the Tab key's chain among the parent's controls; -1, not in it.
    int TabOrder() const { return tabOrder; }
    void SetTabOrder(int order);

protected:
    // Owned by Owner, shown inside Parent (either may be null).
    TControl(TComponent *Owner, TControl *Parent, QWidget *widget);

    // The bounds a description gives, at the desktop's text scale as the form's size is.
    void SetDesignedBounds(const TBounds &designed);

    // The widget underneath as the class the control created it as.
    template<class Widget> Widget *widgetAs() const { return static_cast<Widget *>(widget); }

    // Called by the layer when the client area of this control has a new size.
    void AlignControls();
    // Called once the children are all in place: chains them for the Tab key by TabOrder.
    virtual void Loaded();

private:
    void followParent(int parentWidth, int parentHeight);
    void takeParentFont();
    void realign();

    QWidget *widget;
    TControl *parent;
    std::vector<TControl *> children;
    TAlign align = alNone;
    TAnchors anchors = akLeft | akTop;
    // The bounds when anchored, as distances from the parent's edges at that moment.
    TBounds anchoredBounds {};
    int rightGap = 0, bottomGap = 0;
    int tabOrder = -1;
    // No font of its own: it draws in its parent's, and follows it when that changes.
    bool parentFont = true;
    TFontDescription font {};
    String fontName;
};
