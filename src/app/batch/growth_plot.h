// The growth table as a plot (--plot FILE.svg), the data of the picture:
// the most steps and the most cells of each input length n, the numbers
// the table prints (app/batch/growth.h), as two series, each with its
// estimate for the legend: "about n^2.0 (n = 6 to 12)", in the table's
// figures. growthPlotPicture (app/draw/growth_plot_picture.h) draws it.
#ifndef MULTITAPE_APP_BATCH_GROWTH_PLOT_H_
#define MULTITAPE_APP_BATCH_GROWTH_PLOT_H_

#include <string>

#include "app/batch/growth.h"
#include "app/draw/growth_plot_picture.h"

// The plot of the growth of the task directory named `directory` (as the
// command line names it; "." for the current one, left out of the title;
// a long name cut).
GrowthPlot growthPlotOf(const Growth& growth, const std::string& directory);

// The legend's words on an estimate; the exponent and the factor with one
// decimal, as the table prints them.
std::string fitWords(const GrowthFit& fit);

#endif  // MULTITAPE_APP_BATCH_GROWTH_PLOT_H_
