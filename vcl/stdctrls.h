#pragma once

#include "vcl/controls.h"
#include "vcl/supported_value.h"

#include <memory>
#include <string_view>

struct TLabelDescription
{
    TBounds Bounds;
    std::string_view Caption;
};

struct TEditDescription
{
    TBounds Bounds;
    std::string_view Text;
    int TabOrder;
};

struct TButtonDescription
{
    TBounds Bounds;
    std::string_view Caption;
    int TabOrder;
};

struct TMemoDescription
{
    TBounds Bounds;
    TAlign Align;
    TAnchors Anchors;
    TAlignment Alignment;
    TFontDescription Font;
    bool ParentFont;
    // The box is read-only, shows each line on one row however long, and leaves Return to the
    // window: the only values these take.
    vcl::Only<bool, true> ReadOnly;
    TScrollStyle ScrollBars;
    vcl::Only<bool, false> WantReturns;
    vcl::Only<bool, false> WordWrap;
    int TabOrder;
    // What a screen reader calls the box; empty, what Qt calls it.
    std::string_view AccessibleName;
};

class TLabel : public TControl
{
public:
    TLabel(TControl *Parent, const TLabelDescription &description);
    String Caption() const;
    void SetCaption(const String &caption);
    // The control the label names: a screen reader announces that control with the caption.
    TControl *FocusControl() const { return focusControl; }
    void SetFocusControl(TControl *control);

private:
    TControl *focusControl = nullptr;
};

// The most characters a TEdit holds; a longer paste is cut there. The line is laid out and
// painted whole on every repaint, so a full box must still repaint within a frame: at this
// length it takes 6 to 11 ms here (bench/edit_paint.cpp), and 16 ms is a frame.
inline constexpr int EditMaxLength = 32767;

// A single-line text box of at most EditMaxLength characters. A paste of a memo's copy reads only
// as much of it as fits.
class TEdit : public TControl
{
public:
    TEdit(TControl *Parent, const TEditDescription &description);
    String Text() const;
    void SetText(const String &text);
};

// A push button that is never the window's default: Enter presses it only while it has the focus.
class TButton : public TControl
{
public:
    TButton(TControl *Parent, const TButtonDescription &description);
    String Caption() const;
    void SetCaption(const String &caption);
    // Runs OnClick as a press of the button does.
    void Click();

    TNotifyEvent OnClick;
};

// A multi-line text box whose Lines are the text. Whoever reads the box meets Lines as they are;
// its view and the signals of a change follow in one piece when control next returns to the
// event loop, however many lines a command changed.
class TMemo : public TControl
{
public:
    TMemo(TControl *Parent, const TMemoDescription &description);
    ~TMemo() override;

    TStrings *Lines() const;

private:
    class MemoLines;
    void showLines();

    std::unique_ptr<MemoLines> lines;
    bool showPending = false;
};
