// The picture of a run (a Trace, trace.h) as an SVG document:
//
//   title                         (what the run did; the sampling, if any)
//   legend: a colour per symbol   ('^' light, '#' dark, the head's outline)
//         state  tape 0 (input)  tape 1 (work)
//      0  q0     [][][][]        [][][][]
//         q1     [][][][]        [][][][]
//      2         ...
//
// One panel per tape, side by side; one row per configuration (trace.h),
// top to bottom; one column per cell. Cells are coloured by symbol, the
// head's cell is outlined in red (filled red when a cell is too small for
// an outline). Left of the panels: the step numbers, at "round" steps,
// and the state's name on each row where it changes (unless it would
// overlap the one above). A panel showing part of a long tape says which
// cells it shows.
//
// Every cell is kCellSize pixels square when the picture stays within
// kPictureRows x kPictureColumns pixels, smaller down to one pixel
// otherwise. Each panel is one group
//   <g id="tape0" transform="translate(X Y) scale(S)" ...>
// whose cells are unit squares: column c, row r at (c, r); S is the cell
// size in pixels. The cells of one symbol are one path, each rectangle of
// a symbol that stays in place over several rows one subpath, so a
// picture costs about what changes from row to row.
#ifndef MULTITAPE_APP_PICTURES_TRACE_PICTURE_H_
#define MULTITAPE_APP_PICTURES_TRACE_PICTURE_H_

#include <string>

#include "app/pictures/trace.h"

constexpr int kCellSize = 12;
constexpr int kPictureRows = 1200;
constexpr int kPictureColumns = 1600;
// The colours of the blank, the left-end mark and the head's outline.
extern const char kBlankColour[];
extern const char kLeftEndColour[];
extern const char kHeadColour[];

// The SVG document; title (escaped bytes) says what the run did.
std::string tracePicture(const Trace& trace, const std::string& title);

#endif  // MULTITAPE_APP_PICTURES_TRACE_PICTURE_H_
