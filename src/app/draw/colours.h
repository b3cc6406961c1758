// The colours of the pictures: the k-th of a list of colours told apart,
// for the symbols of a trace and the measures of a plot.
#ifndef MULTITAPE_APP_DRAW_COLOURS_H_
#define MULTITAPE_APP_DRAW_COLOURS_H_

#include <string>

// The k-th colour (from 0) as "#rrggbb": a palette of colours most eyes
// tell apart, none near the red of a trace's head, then hues a golden
// angle apart.
std::string distinctColour(int k);

#endif  // MULTITAPE_APP_DRAW_COLOURS_H_
