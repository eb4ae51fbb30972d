#pragma once

// Both boxes set up as Memo1 sets up its own: the plain text box it had before the grid, and the
// grid. The grid's tests compare the two, and the benchmark times them, set up the same way.

class QFont;
class QPlainTextEdit;

namespace vcl {
class TextGrid;
}

// Read-only, no wrap, both bars always on, in Memo1's font.
void setUpAsMemo1(QPlainTextEdit &box, const QFont &font);
// Memo1's font, both bars always on, and the rows centred or not.
void setUpAsMemo1(vcl::TextGrid &grid, const QFont &font, bool centred);
