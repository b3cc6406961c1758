// Growth: how the cost of a machine's runs grows with the length of their
// input (--growth). The runs of a batch are added one by one; the table has
// one row per input length n, the sum of the lengths of the input words
// ('#' not counted): how many runs had inputs of that length, the most
// steps and the most cells among them, and the first input that took the
// most steps. From the rows, an estimate of how each measure grows: its
// apparent exponent (steps about as n^2.0) or an exponential growth. This
// is data only; the batch report prints it, a picture may draw it.
#ifndef MULTITAPE_APP_BATCH_GROWTH_H_
#define MULTITAPE_APP_BATCH_GROWTH_H_

#include <cstdint>
#include <string>
#include <vector>

struct GrowthRow {
  int64_t length = 0;  // n
  int64_t inputs = 0;  // runs whose inputs have n letters
  int64_t mostSteps = 0;
  int64_t mostCells = 0;
  // The input words of the first run of this length with mostSteps.
  std::vector<std::string> mostStepsInput;
};

enum class GrowthKind {
  kTooFewLengths,  // fewer than three lengths from 1 up: no estimate
  kConstant,       // the measure is the same at every length used
  kPower,          // about as n^exponent
  kExponential,    // about factor times more for each letter more
};

// An estimate of how one measure grows, made from the rows of the largest
// lengths: those from half the largest length up (at least the last three
// from length 1 up). The cost at length 0 (the empty input), when there is
// a row for it and it is below every measure used, is taken off first, so
// a fixed cost does not hide the growth. When the ratio from one length to
// the next (per letter) is above 1.5 everywhere and nearly the same
// (within 15%), the growth is exponential with their mean as factor;
// otherwise the exponent is the slope of log(measure) over log(n), fitted
// by least squares; when it is within 0.3 of a whole number d and the
// measures, at consecutive lengths, have nearly constant differences of
// order d (a polynomial of degree d), it is d.
struct GrowthFit {
  GrowthKind kind = GrowthKind::kTooFewLengths;
  double exponent = 0;  // kPower
  double factor = 0;    // kExponential
  int64_t from = 0;     // the lengths the estimate was made from
  int64_t to = 0;
};

// Which measure of the rows an estimate is about.
enum class GrowthMeasure { kSteps, kCells };

class Growth {
 public:
  // One run on input words of `length` letters in all.
  void add(int64_t length, int64_t steps, int64_t cells,
           const std::vector<std::string>& input);
  // By length, shortest first.
  const std::vector<GrowthRow>& rows() const { return rows_; }
  GrowthFit fit(GrowthMeasure measure) const;

 private:
  std::vector<GrowthRow> rows_;
};

// The length of an input: the letters of its words, without their '#'.
int64_t inputLength(const std::vector<std::string>& input);

// The estimate for the points (length, measure), lengths ascending and
// distinct (as the rows give them).
GrowthFit fitGrowth(const std::vector<int64_t>& lengths,
                    const std::vector<double>& measures);

#endif  // MULTITAPE_APP_BATCH_GROWTH_H_
