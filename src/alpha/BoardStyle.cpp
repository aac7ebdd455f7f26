/*
 * Loads a style row into a writer, deriving box width and side margin from the glyph height.
 */
#include "alpha/BoardStyle.h"

#include "alpha/clsAlpha.h"

void ApplyBoardStyle(clsAlpha& writer, const BoardStyle& style, float aHeight, float aTop) {
  writer.SetAHeight(aHeight);
  writer.SetATop(aTop);
  writer.SetAYMargin(aTop);
  writer.SetAWidth(BoxWidth(style, aHeight));
  writer.SetAXMargin(BoxMargin(style, aHeight));
  writer.SetSpeed(style.speed);
  writer.SetDrawWidth(style.pen);
  writer.SetDrawColor(style.ink);
}

// A board 2655 high with a pad of 240 gives a 2175 box.
void ApplyBoardStyle(clsAlpha& writer, const BoardStyle& style, float boardHeight) {
  ApplyBoardStyle(writer, style, BoardLetterHeight(style, boardHeight), style.pad);
}
