#pragma once

// The picture of side n (at least 3) by the draw's own rules, into a list of the caller's: the
// rows from MakeEdgeLine and the side rows, then InsertStop on the middle one. What the tests
// compare a press against, and the benchmark's rows apart from any box.

#include "main_form/main_form.h"

#include <utility>

inline void drawSignInto(TStrings &lines, int n)
{
    lines.Clear();
    const int width = 3 * n - 2;
    const auto addSideRow = [&lines, width](int lead) {
        String row(width, ' ');
        row[lead] = '*';
        row[width - 1 - lead] = '*';
        lines.Add(std::move(row));
    };
    lines.Add(TForm1::MakeEdgeLine(n));
    for (int lead = n - 2; lead >= 0; --lead)
        addSideRow(lead);
    for (int i = 0; i < n - 2; ++i)
        addSideRow(0);
    for (int lead = 0; lead <= n - 2; ++lead)
        addSideRow(lead);
    lines.Add(TForm1::MakeEdgeLine(n));
    const int middle = lines.Count() / 2;
    lines.Put(middle, TForm1::InsertStop(lines.Get(middle)));
}
