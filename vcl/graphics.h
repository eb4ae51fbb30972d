#pragma once

// Colours and fonts as a form description names them, apart from the controls that use them so
// that the layer's Qt conversions can read them without the rest of the layer.

#include <string_view>

// The platform's system colours: each names a part of the desktop's colour scheme, not a colour,
// so a widget takes it from the application's palette and follows the palette when it changes:
// clBtnFace a form's Qt Window, clWindowText the WindowText or Text read on it.
enum TColor { clBtnFace, clWindowText };
enum TFontCharset { DEFAULT_CHARSET, OEM_CHARSET };

// A font as a form description names it: the face, and the character height in pixels as a
// negative number.
struct TFontDescription
{
    std::string_view Name;
    int Height;
    // The layer reads all text as Latin-1 and draws it alike whatever the character set: the
    // picture's characters are the same in both.
    TFontCharset Charset = DEFAULT_CHARSET;
    TColor Color = clWindowText;
};
