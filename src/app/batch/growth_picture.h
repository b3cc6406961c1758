// The growth table as a picture (--plot FILE.svg): the most steps and the
// most cells of each input length n, the numbers the table prints (app/
// batch/growth.h), as two series drawn by growthPlotPicture (app/draw/
// growth_plot.h), each with its estimate in the legend: "about n^2.0
// (n = 6 to 12)", in the table's figures.
#ifndef MULTITAPE_APP_BATCH_GROWTH_PICTURE_H_
#define MULTITAPE_APP_BATCH_GROWTH_PICTURE_H_

#include <string>

#include "app/batch/growth.h"
#include "app/draw/growth_plot.h"

// The plot of the growth of the task directory named `directory` (as the
// command line names it; "." for the current one, left out of the title;
// a long name cut).
GrowthPlot growthPlotOf(const Growth& growth, const std::string& directory);

// The legend's words on an estimate; the exponent and the factor with one
// decimal, as the table prints them.
std::string fitWords(const GrowthFit& fit);

#endif  // MULTITAPE_APP_BATCH_GROWTH_PICTURE_H_
