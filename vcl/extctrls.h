#pragma once

#include "vcl/controls.h"

// A short status for assistive technology, a screen reader above all: each Say is spoken once,
// wherever the focus is, and shown nowhere on the screen. The parent is the window it speaks for.
class TStatusNotice : public TControl
{
public:
    TStatusNotice(TComponent *Owner, TControl *Parent);

    // Out of memory, nothing is said.
    void Say(const String &Text);
};
