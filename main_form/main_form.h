#pragma once

#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

inline constexpr int SmallestSide = 3;
// Side 2000 is a picture of 36 million characters; beyond it memory and time grow without use.
inline constexpr int LargestSide = 2000;

class TForm1 : public TForm
{
public:
    explicit TForm1(TComponent *Owner);

    TMemo *Memo1;
    TButton *Button1;
    TEdit *Edit1;
    TLabel *Label1;
    TStatusNotice *DrawnNotice;

    void Button1Click(TObject *Sender);

    // Replaces Lines with the octagon of side n (at least 3), "STOP" across its middle row.
    // Throws std::bad_alloc with Lines unchanged when memory runs out.
    static void DrawSign(TStrings &Lines, int n);

    // The top and bottom row of the octagon of side n: n - 1 spaces, n asterisks, n - 1 spaces.
    static String MakeEdgeLine(int n);
    // The row s with "STOP" over the four characters around its middle.
    static String InsertStop(const String &s);
};

extern TForm1 *Form1;
