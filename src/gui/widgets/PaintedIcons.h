#pragma once
// The program's button glyphs, drawn as vectors in a 16 x 16 box at whatever size and pixel ratio they
// are shown: sharp at any scaling, and nothing decoded when the window starts.
#include <QIcon>

class QPainter;

namespace zc {

using TIconPainter = void (*)(QPainter& p);

// An icon drawn by `paint` (in a 16 x 16 box) when it is shown; a disabled icon is drawn faded.
QIcon PaintedIcon(TIconPainter paint);

void PaintFolder(QPainter& p);     // open: a yellow folder
void PaintDisk(QPainter& p);       // save: a floppy disk
void PaintFindPage(QPainter& p);   // find: a page under a magnifying glass
void PaintListPage(QPainter& p);   // settings: a page of lines
void PaintBackArrow(QPainter& p);  // undo: a green disc with an arrow to the left
void PaintWarning(QPainter& p);    // an error to show: a triangle with "!"
void PaintMagnifier(QPainter& p);  // find next: a magnifying glass
void PaintRuler(QPainter& p);      // a magnitude: a ruler with its scale
void PaintDropArrow(QPainter& p);  // a drop-down: a small arrow down
void PaintZoomIn(QPainter& p);     // a chart's zoom: a magnifying glass with "+"
void PaintZoomOut(QPainter& p);    // zoom out: a magnifying glass with "-"
void PaintWholeRange(QPainter& p); // initial size: a frame with arrows to its corners
void PaintHand(QPainter& p);       // pan: an open hand
void PaintCopy(QPainter& p);       // copy: two pages
void PaintRefresh(QPainter& p);    // refresh: a circular arrow

} // namespace zc
