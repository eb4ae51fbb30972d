// The form: its controls as its description places them, and the press that checks the side,
// draws the octagon and says what it drew.

#include "main_form/main_form.h"
#include "main_form/main_form_description.h"

#include "vcl/dialogs.h"

#include <cstddef>
#include <new>
#include <string>
#include <utility>

TForm1 *Form1 = nullptr;

TForm1::TForm1(TComponent *Owner) : TForm(Owner, Form1Description.Form1)
{
    Label1 = new TLabel(this, Form1Description.Label1);
    Memo1 = new TMemo(this, Form1Description.Memo1);
    Button1 = new TButton(this, Form1Description.Button1);
    Edit1 = new TEdit(this, Form1Description.Edit1);
    // The prompt names the text box for screen readers.
    Label1->SetFocusControl(Edit1);
    Button1->OnClick = [this](TObject *Sender) { Button1Click(Sender); };
    Loaded();
}

void TForm1::Button1Click(TObject * /*Sender*/)
{
    int side;
    try {
        side = StrToInt(Edit1->Text());
    } catch (const EConvertError &) {
        ShowMessage(IncorrectValueMessage);
        // No return: side 0 goes on to the check below, so bad text brings the reminder too.
        side = 0;
    }
    if (side < SmallestSide) {
        ShowMessage(SmallestSideMessage);
        return;
    }
    if (side > LargestSide) {
        ShowMessage(LargestSideMessage);
        return;
    }

    // The picture goes into Memo1 a row at a time. What runs out of memory on the way is told
    // in the draw's own words, once the layer has put back the picture shown before.
    try {
        TStrings *lines = Memo1->Lines();
        lines->Clear();
        // Every row but the edges is spaces with an asterisk `lead` columns in from either end.
        const int width = 3 * side - 2;
        const auto addSideRow = [lines, width](int lead) {
            String row(width, ' ');
            row[lead] = '*';
            row[width - 1 - lead] = '*';
            lines->Add(std::move(row));
        };
        lines->Add(MakeEdgeLine(side));
        for (int lead = side - 2; lead >= 0; --lead)
            addSideRow(lead);
        for (int i = 0; i < side - 2; ++i)
            addSideRow(0);
        for (int lead = 0; lead <= side - 2; ++lead)
            addSideRow(lead);
        lines->Add(MakeEdgeLine(side));

        const int m = lines->Count() / 2;
        lines->Put(m, InsertStop(lines->Get(m)));
    } catch (const std::bad_alloc &) {
        throw EOutOfMemory("Not enough memory to draw the STOP sign");
    }
    // Heard by those who cannot see the picture come.
    SayStatus(std::to_string(Memo1->Lines()->Count()) + " rows drawn");
}

String TForm1::MakeEdgeLine(int n)
{
    return String(n - 1, ' ') + String(n, '*') + String(n - 1, ' ');
}

String TForm1::InsertStop(const String &s)
{
    const std::size_t half = s.size() / 2;
    const String left = half > 2 ? s.substr(0, half - 2) : String();
    const String right = half + 2 < s.size() ? s.substr(half + 2) : String();
    return left + "STOP" + right;
}
