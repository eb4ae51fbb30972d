// The form: its controls as its description places them, and the press that checks the side,
// draws the octagon and says what it drew.

#include "main_form/main_form.h"
#include "main_form/main_form_description.h"

#include "vcl/dialogs.h"

#include <cstddef>
#include <new>
#include <string>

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
    DrawnNotice = new TStatusNotice(this, this);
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

    try {
        DrawSign(*Memo1->Lines(), side);
    } catch (const std::bad_alloc &) {
        // What the draw took is freed by now, and the picture shown is untouched.
        ShowMessage("Not enough memory to draw the STOP sign");
        return;
    }
    // Heard by those who cannot see the picture come.
    DrawnNotice->Say(std::to_string(Memo1->Lines()->Count()) + " rows drawn");
}

void TForm1::DrawSign(TStrings &Lines, int n)
{
    // Every row but the edges is spaces with an asterisk `lead` columns in from either end.
    const int width = 3 * n - 2;
    const auto sideRow = [width](int lead) {
        String row(width, ' ');
        row[lead] = '*';
        row[width - 1 - lead] = '*';
        return row;
    };

    // Built apart and put in place whole: a draw that runs out of memory leaves Lines as they
    // were, and what it took goes with the list.
    TStrings rows;
    rows.Add(MakeEdgeLine(n));
    for (int lead = n - 2; lead >= 0; --lead)
        rows.Add(sideRow(lead));
    for (int i = 0; i < n - 2; ++i)
        rows.Add(sideRow(0));
    for (int lead = 0; lead <= n - 2; ++lead)
        rows.Add(sideRow(lead));
    rows.Add(MakeEdgeLine(n));

    const int middle = rows.Count() / 2;
    rows.Put(middle, InsertStop(rows.Get(middle)));
    Lines.Replace(rows);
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
