#pragma once

// The stored description of Form1: its settings and its controls, in the order they are created.

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

struct TForm1Description
{
    TFormDescription Form1;
    TLabelDescription Label1;
    TMemoDescription Memo1;
    TButtonDescription Button1;
    TEditDescription Edit1;
};

// clang-format off
inline constexpr TForm1Description Form1Description {
    .Form1 = {
        .Caption = "STOP Sign",
        .Left = 397, .Top = 282, .ClientWidth = 321, .ClientHeight = 294,
        .Color = clBtnFace,
        .Font = {.Name = "MS Sans Serif", .Height = -11, .Charset = DEFAULT_CHARSET, .Color = clWindowText},
    },
    .Label1 = {
        .Bounds = {.Left = 8, .Top = 16, .Width = 257, .Height = 13},
        .Caption = "How many points must have one side of the octagon ?",
    },
    .Memo1 = {
        .Bounds = {.Left = 0, .Top = 69, .Width = 321, .Height = 225},
        .Align = alBottom,
        .Anchors = akLeft | akTop | akRight | akBottom,
        .Alignment = taCenter,
        .Font = {.Name = "Terminal", .Height = -12, .Charset = OEM_CHARSET, .Color = clWindowText},
        .ParentFont = false,
        .ReadOnly = true,
        .ScrollBars = ssBoth,
        .WantReturns = false,
        .WordWrap = false,
        .TabOrder = 0,
        // Announced by what it shows rather than as nameless "read only text".
        .AccessibleName = "STOP sign",
    },
    .Button1 = {
        .Bounds = {.Left = 8, .Top = 32, .Width = 153, .Height = 25},
        .Caption = "Draw the STOP sign",
        .TabOrder = 1,
    },
    .Edit1 = {
        .Bounds = {.Left = 272, .Top = 16, .Width = 33, .Height = 21},
        .Text = "4",
        .TabOrder = 2,
    },
};
// clang-format on
