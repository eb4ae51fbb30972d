/*
 * Gives a plain text box and a grid the same font and the same two permanent bars, so that no bar
 * coming or going changes the size of either viewport.
 */
#include "as_memo1.h"

#include "vcl/grid/text_grid.h"

#include <QPlainTextEdit>

void setUpAsMemo1(QPlainTextEdit &box, const QFont &font)
{
    box.setFont(font);
    box.setReadOnly(true);
    box.setLineWrapMode(QPlainTextEdit::NoWrap);
    box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void setUpAsMemo1(vcl::TextGrid &grid, const QFont &font, bool centred)
{
    grid.setFont(font);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid.setCentred(centred);
}
