#pragma once

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

#include <string>

inline constexpr int SmallestSide = 3;
// Side 2000 is a picture of 36 million characters; beyond it memory and time grow without use.
inline constexpr int LargestSide = 2000;
// What a press is answered with: text that is no number, a side out of range.
inline const String IncorrectValueMessage = "Incorrect value";
inline const String SmallestSideMessage =
    "Remember: The smallest side must be " + std::to_string(SmallestSide);
inline const String LargestSideMessage =
    "Remember: The largest side must be " + std::to_string(LargestSide);

class TForm1 : public TForm
{
public:
    explicit TForm1(TComponent *Owner);

    TMemo *Memo1;
    TButton *Button1;
    TEdit *Edit1;
    TLabel *Label1;

    void Button1Click(TObject *Sender);

    // The top and bottom row of the octagon of side n: n - 1 spaces, n asterisks, n - 1 spaces.
    static String MakeEdgeLine(int n);
    // The row s with "STOP" over the four characters around its middle.
    static String InsertStop(const String &s);
};

extern TForm1 *Form1;
