/*
 * Collects the cost of batch runs by input length and estimates how steps or cells grow.
 * Growth::add keeps one row per length, sorted, holding the largest measures seen. Growth::fit
 * takes one measure from the rows and hands it to fitGrowth, which picks the rows to use and takes
 * a fixed cost off. It then tries, in turn, a constant, an exponential and a power law, using the
 * three helpers for the last two.
 */
#include "app/batch/growth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// The ratios per letter between consecutive points: above 1.5 and within
// 15% of each other.
bool growsExponentially(const std::vector<double>& n,
                        const std::vector<double>& y) {
  double least = 0;
  double most = 0;
  for (size_t i = 0; i + 1 < n.size(); ++i) {
    if (y[i] <= 0) return false;
    // The ratio is taken per letter, so gaps between lengths do not matter: y 4 then 16 two
    // lengths apart gives 2.
    double ratio = std::pow(y[i + 1] / y[i], 1 / (n[i + 1] - n[i]));
    least = i == 0 ? ratio : std::min(least, ratio);
    most = i == 0 ? ratio : std::max(most, ratio);
  }
  return least > 1.5 && most <= least * 1.15;
}

// The least-squares slope of log(y) over log(n), over the points with
// y > 0; false with fewer than two of them.
bool logSlope(const std::vector<double>& n, const std::vector<double>& y,
              double* slope) {
  std::vector<double> xs;
  std::vector<double> ys;
  for (size_t i = 0; i < n.size(); ++i) {
    if (y[i] <= 0) continue;
    xs.push_back(std::log(n[i]));
    ys.push_back(std::log(y[i]));
  }
  if (xs.size() < 2) return false;
  double meanX = 0;
  double meanY = 0;
  for (size_t i = 0; i < xs.size(); ++i) {
    meanX += xs[i] / static_cast<double>(xs.size());
    meanY += ys[i] / static_cast<double>(xs.size());
  }
  double covariance = 0;
  double variance = 0;
  for (size_t i = 0; i < xs.size(); ++i) {
    covariance += (xs[i] - meanX) * (ys[i] - meanY);
    variance += (xs[i] - meanX) * (xs[i] - meanX);
  }
  *slope = covariance / variance;
  return true;
}

// Whether the measures, at consecutive lengths, have nearly constant
// differences of order `order` (within 10%, all above 0): a polynomial of
// that degree, whatever its lower terms.
bool polynomialOfDegree(const std::vector<double>& n,
                        const std::vector<double>& y, int order) {
  // order + 2 points leave at least two differences to compare.
  if (order < 1 || y.size() < static_cast<size_t>(order) + 2) return false;
  for (size_t i = 0; i + 1 < n.size(); ++i) {
    // Differences say the degree only when the lengths are 1 apart.
    if (n[i + 1] != n[i] + 1) return false;
  }
  std::vector<double> differences = y;
  // For y = n^2 at n 3 to 6 (9, 16, 25, 36), the first differences are 7, 9, 11 and the second are
  // 2, 2, so degree 2 passes.
  for (int k = 0; k < order; ++k) {
    for (size_t i = 0; i + 1 < differences.size(); ++i) {
      differences[i] = differences[i + 1] - differences[i];
    }
    differences.pop_back();
  }
  double least = *std::min_element(differences.begin(), differences.end());
  double most = *std::max_element(differences.begin(), differences.end());
  return least > 0 && most <= least * 1.1;
}

}  // namespace

void Growth::add(int64_t length, int64_t steps, int64_t cells,
                 const std::vector<std::string>& input) {
  // lower_bound keeps rows_ sorted by length, which rows() and fitGrowth rely on.
  auto at = std::lower_bound(
      rows_.begin(), rows_.end(), length,
      [](const GrowthRow& row, int64_t n) { return row.length < n; });
  if (at == rows_.end() || at->length != length) {
    at = rows_.insert(at, GrowthRow());
    at->length = length;
    // The -1 lets the first run, even one of 0 steps, set mostStepsInput; the strict > below keeps
    // the first input among equals.
    at->mostSteps = -1;
  }
  at->inputs += 1;
  if (steps > at->mostSteps) {
    at->mostSteps = steps;
    at->mostStepsInput = input;
  }
  at->mostCells = std::max(at->mostCells, cells);
}

GrowthFit Growth::fit(GrowthMeasure measure) const {
  std::vector<int64_t> lengths;
  std::vector<double> measures;
  for (const GrowthRow& row : rows_) {
    lengths.push_back(row.length);
    measures.push_back(static_cast<double>(
        measure == GrowthMeasure::kSteps ? row.mostSteps : row.mostCells));
  }
  return fitGrowth(lengths, measures);
}

int64_t inputLength(const std::vector<std::string>& input) {
  int64_t length = 0;
  for (const std::string& word : input) {
    // Each word's '#' is not counted: ("#ab", "#") has length 2.
    length += static_cast<int64_t>(word.size()) - 1;
  }
  return length;
}

GrowthFit fitGrowth(const std::vector<int64_t>& lengths,
                    const std::vector<double>& measures) {
  GrowthFit fit;
  size_t size = lengths.size();
  size_t first = 0;
  while (first < size && lengths[first] < 1) ++first;
  if (size - first < 3) return fit;
  size_t begin = first;
  while (lengths[begin] * 2 < lengths.back()) ++begin;
  begin = std::min(begin, size - 3);
  fit.from = lengths[begin];
  fit.to = lengths.back();
  double least = *std::min_element(measures.begin() + begin, measures.end());
  double most = *std::max_element(measures.begin() + begin, measures.end());
  if (least == most) {
    fit.kind = GrowthKind::kConstant;
    return fit;
  }
  // Only a row for length 0 whose measure is below every measure used counts as the fixed cost.
  // Steps of 10 at n 0 and 14, 18, 22 later are fitted as 4, 8, 12.
  double base = lengths[0] == 0 && measures[0] < least ? measures[0] : 0;
  std::vector<double> n;
  std::vector<double> y;
  for (size_t i = begin; i < size; ++i) {
    n.push_back(static_cast<double>(lengths[i]));
    y.push_back(measures[i] - base);
  }
  if (growsExponentially(n, y)) {
    fit.kind = GrowthKind::kExponential;
    // The per-letter ratio over the whole span, from the first point used to the last.
    fit.factor = std::pow(y.back() / y.front(), 1 / (n.back() - n.front()));
    return fit;
  }
  if (!logSlope(n, y, &fit.exponent)) return fit;
  fit.kind = GrowthKind::kPower;
  // The slope of a polynomial at small lengths is lowered by its lower
  // terms; its differences say its degree.
  int degree = static_cast<int>(std::lround(fit.exponent));
  if (std::fabs(fit.exponent - degree) <= 0.3 &&
      polynomialOfDegree(n, y, degree)) {
    fit.exponent = degree;
  }
  return fit;
}
