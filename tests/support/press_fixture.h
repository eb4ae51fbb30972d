#pragma once

// What the tests of a press share: a form, the messages the press showed, and the picture left in
// the box below, as a list of rows so that a failed comparison names the row that differs.

#include "grid_support.h"
#include "main_form/main_form.h"
#include "message_recorder.h"
#include "sign_rows.h"

#include <QStringList>

inline const QString Incorrect = QString::fromStdString(IncorrectValueMessage);
inline const QString Smallest = QString::fromStdString(SmallestSideMessage);
inline const QString Largest = QString::fromStdString(LargestSideMessage);

inline QStringList pictureOf(const TStrings &lines)
{
    return rowsOf(lines.Lines());
}

// The picture of side n as the draw makes it, to compare a press against.
inline QStringList pictureOfSide(int n)
{
    TStrings lines;
    drawSignInto(lines, n);
    return pictureOf(lines);
}

// Memo1's widget: the grid that shows the picture.
inline vcl::TextGrid *memoGrid(const TForm1 &form)
{
    return qobject_cast<vcl::TextGrid *>(form.Memo1->Handle());
}

struct PressFixture
{
    QStringList messages;
    MessageRecorder recorder {messages};
    TForm1 form {nullptr};

    // A press as the user makes it: the text typed into the box, then the button pressed, through
    // TButton, which catches what the command throws and tells the user.
    void press(const String &text)
    {
        type(text);
        pressButton();
    }
    // Its two halves, for a test that acts between them.
    void type(const String &text) { form.Edit1->SetText(text); }
    void pressButton() { form.Button1->Click(); }

    QStringList picture() const { return pictureOf(*form.Memo1->Lines()); }
};
