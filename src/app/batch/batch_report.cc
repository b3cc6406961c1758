/*
 * Prints a batch's report while its cases come in: as lines of a table, as JSON (through json_) or
 * as CSV, the form chosen by the settings. The calls go beginDirectory, then add for each case of
 * that directory, then endDirectory, for every directory in turn, and finish once at the end.
 * beginDirectory opens a row of totals, and a growth table with --growth, that add counts into;
 * endDirectory sums that row into the batch's totals. finish prints the totals and turns them into
 * the exit status.
 */
#include "app/batch/batch_report.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "app/print/quoting.h"
#include "platform/platform.h"

namespace {

void write(const std::string& text) {
  platform::write(text.data(), static_cast<int32_t>(text.size()));
}

// Bytes from the user's files (the cases file, the tapes).
void writeFileBytes(std::string_view bytes) {
  platform::writeUserBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// Words from the user's files, separated by blanks.
template <typename Words>
void writeWords(const Words& words) {
  // No blank before the first word or after the last; an empty list writes nothing.
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) write(" ");
    writeFileBytes(words[i]);
  }
}

// "halt" and the state's name, after the work tapes when there are any.
template <typename Words>
void writeHalt(const Words& tapes, const std::string& state) {
  writeWords(tapes);
  // With no work tapes the line starts at "halt", so no leading blank: tapes {"ab"} and state "q"
  // give "ab halt q", no tapes and no state give "halt".
  write(tapes.empty() ? "halt" : " halt");
  if (!state.empty()) {
    write(" ");
    writeFileBytes(state);
  }
}

// "8191 inputs: every word of 0 to 12 letters over ab".
void writeInputCount(const BatchDirectory& d, const BatchPlan& plan,
                     const InputWords& words) {
  // The reference's counts win when there is one, since loadDirectories made the inputs for the
  // reference's number of input tapes.
  int32_t tapes = d.task.table.tapeCount - d.task.table.workTapeCount;
  if (plan.reference) {
    tapes =
        plan.reference->table.tapeCount - plan.reference->table.workTapeCount;
  }
  write(counted(static_cast<int64_t>(plan.caseCount(d)), "input", "inputs") +
        ": every word of 0 to " + std::to_string(words.maxLength) +
        " letters over ");
  writeFileBytes(words.letters);
  // With one input tape the phrase is left out, as in the example above.
  if (tapes != 1)
    write(" on each of " + counted(tapes, "input tape", "input tapes"));
  write("\n");
}

std::string fixed(double value) {
  char text[32];
  // One decimal, rounded: an exponent of 1.96 prints as "2.0".
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

void writeFit(const char* measure, const GrowthFit& fit) {
  std::string range = " (from n = " + std::to_string(fit.from) + " to " +
                      std::to_string(fit.to) + ")\n";
  // Each kind writes one whole line; only the estimates show the range of lengths they were fitted
  // on.
  switch (fit.kind) {
    case GrowthKind::kTooFewLengths:
      write(std::string(measure) +
            ": too few input lengths for an estimate (three from n = 1 up)\n");
      return;
    case GrowthKind::kConstant:
      write(std::string(measure) + " stay the same" + range);
      return;
    case GrowthKind::kPower:
      write(std::string(measure) + " grow about as n^" + fixed(fit.exponent) +
            range);
      return;
    case GrowthKind::kExponential:
      write(std::string(measure) + " grow exponentially, about " +
            fixed(fit.factor) + " times per letter" + range);
      return;
  }
}

std::string padded(const std::string& text, size_t width) {
  // Right-aligns: "42" in width 5 gives "   42"; text wider than width is left whole.
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

}  // namespace

BatchReport::BatchReport(const BatchSettings& settings, const BatchPlan& plan)
    : settings_(settings),
      plan_(plan),
      several_(plan.directories.size() > 1),
      json_(several_) {}

void BatchReport::beginDirectory(const BatchDirectory& d) {
  directory_ = &d;
  number_ = 0;
  hidden_ = 0;
  // One row per directory, in order; add and endDirectory reach the current one through
  // rows_.back().
  rows_.push_back(DirectoryRow{&d, CaseTotals()});
  if (settings_.growth) growths_.emplace_back();
  if (!d.runs()) {
    // A directory that does not run gets no add calls, so every one of its cases is counted failed
    // here.
    rows_.back().totals.failed = static_cast<int64_t>(plan_.caseCount(d));
  }
  if (settings_.form == ReportForm::kJson) json_.beginDirectory(d, plan_);
  // Only the table form prints the heading, warnings and failure now; CSV prints nothing until
  // finish.
  if (settings_.form != ReportForm::kTable) return;
  if (several_) {
    write("== ");
    writeFileBytes(d.name);
    write("\n");
  }
  if (d.inputs && d.runs()) writeInputCount(d, plan_, plan_.inputWords);
  for (const Printout& warning : d.warnings) warning.print();
  if (d.failure) {
    printFailure(*d.failure, true);
  } else if (!d.referenceMismatch.empty()) {
    write("does not fit the reference: " + d.referenceMismatch + "\n");
  }
}

void BatchReport::add(const Case& c, const CaseResult& result) {
  ++number_;
  CaseTotals& totals = rows_.back().totals;
  // A nonempty mismatch means the case did not fit the task and never ran, so it counts neither as
  // a step-limit end nor in the growth table.
  bool ran = result.mismatch.empty();
  if (result.passed) {
    ++totals.passed;
  } else {
    ++totals.failed;
    if (ran && result.run.end == RunEnd::kStepLimit) ++totals.stepLimit;
  }
  if (settings_.growth && ran) {
    std::vector<std::string> input = c.inputs.strings();
    growths_.back().add(inputLength(input), result.run.steps, result.run.space,
                        input);
  }
  // Unlisted cases still count in the totals; a failed one is counted in hidden_ for the line
  // endDirectory writes.
  if (!listed(result)) {
    if (!result.passed) ++hidden_;
    return;
  }
  if (settings_.form == ReportForm::kJson) {
    json_.add(c, number_, result);
  } else if (settings_.form == ReportForm::kTable) {
    writeLine(c, result);
  }
}

// Every case of a cases file; of --inputs the first failed ones, or every
// case with --all (JSON: every failed one).
bool BatchReport::listed(const CaseResult& result) const {
  // failed already includes this case, so the first kListedFailures failures are listed and the
  // one after them is the first hidden.
  if (!directory_->inputs || settings_.all) return true;
  if (result.passed) return false;
  return settings_.form == ReportForm::kJson ||
         rows_.back().totals.failed <= kListedFailures;
}

void BatchReport::endDirectory() {
  const CaseTotals& totals = rows_.back().totals;
  // Only here do a directory's totals reach the batch's, so endDirectory must follow each
  // beginDirectory.
  totals_.passed += totals.passed;
  totals_.failed += totals.failed;
  totals_.stepLimit += totals.stepLimit;
  if (settings_.form == ReportForm::kJson) {
    json_.endDirectory(settings_.growth ? &growths_.back() : nullptr, totals);
  } else if (settings_.form == ReportForm::kTable) {
    if (hidden_ > 0) {
      write(counted(hidden_, "more failed case", "more failed cases") +
            " not shown (--all shows every case)\n");
    }
    if (settings_.growth) writeGrowth();
  }
}

int BatchReport::finish() {
  if (settings_.form == ReportForm::kJson) {
    json_.finish(totals_);
  } else if (settings_.form == ReportForm::kCsv) {
    printClassCsv(rows_);
  } else {
    if (several_) {
      write("\n");
      printClassTable(rows_);
    }
    write(totalsLine(totals_));
  }
  // 0 only when no case failed in any directory, those counted failed in beginDirectory included.
  return totals_.failed == 0 ? 0 : 1;
}

void BatchReport::writeCaseName(const Case& c) {
  write("case " + std::to_string(number_) + " (");
  if (c.line > 0) {
    write("line " + std::to_string(c.line));
  } else {
    writeWords(c.inputs);
  }
  write("): ");
}

void BatchReport::writeLine(const Case& c, const CaseResult& result) {
  writeCaseName(c);
  if (!result.mismatch.empty()) {
    write("FAIL, does not fit the task: " + result.mismatch + "\n");
    return;
  }
  write((result.passed ? "PASS, " : "FAIL, ") +
        counted(result.run.steps, "step", "steps") + ", " +
        counted(result.run.space, "cell", "cells"));
  if (!result.passed) {
    // The reference's result stands in for the expected one when the case compares with the
    // reference.
    write(c.expected == Expected::kReference ? ": the reference gives "
                                             : ": expected ");
    writeExpected(c, result);
    write(", got ");
    writeGot(result.run);
  }
  write("\n");
}

void BatchReport::writeExpected(const Case& c, const CaseResult& result) {
  switch (c.expected) {
    case Expected::kTapes:
      // Without work tapes, nothing after "=>" is a halt.
      if (c.haltState.empty() && !c.tapes.empty()) {
        writeWords(c.tapes);
      } else {
        writeHalt(c.tapes, c.haltState);
      }
      return;
    case Expected::kHalt:
      writeHalt(std::vector<std::string>(), c.haltState);
      return;
    case Expected::kFail:
      write("fail");
      if (!c.failMessage.empty()) {
        write(" ");
        writeFileBytes(c.failMessage);
      }
      return;
    case Expected::kReference:
      writeGot(result.reference);
      return;
  }
}

void BatchReport::writeGot(const MachineRun& run) {
  // Any end not named here is a halt, shown with its work tapes and state.
  if (run.end == RunEnd::kStepLimit) {
    write("the step limit");
  } else if (run.end == RunEnd::kOutOfMemory) {
    write("out of memory");
  } else if (run.end == RunEnd::kFailed) {
    write("fail ");
    write(run.message);
  } else {
    writeHalt(run.workTapes, run.state);
  }
}

void BatchReport::writeGrowth() const {
  const Growth& growth = growths_.back();
  const std::vector<GrowthRow>& rows = growth.rows();
  std::vector<std::string> headings = {"n", "inputs", "most steps",
                                       "most cells"};
  std::vector<size_t> widths;
  // Each column is as wide as its heading or its widest value: "inputs" (6) beside 8191 (4) stays
  // 6.
  for (const std::string& heading : headings) widths.push_back(heading.size());
  for (const GrowthRow& row : rows) {
    int64_t values[] = {row.length, row.inputs, row.mostSteps, row.mostCells};
    for (size_t i = 0; i < 4; ++i) {
      widths[i] = std::max(widths[i], std::to_string(values[i]).size());
    }
  }
  write("how steps and cells grow with n, the letters of the input:\n");
  // Two blanks after every column; the last one, the input words, is not padded.
  for (size_t i = 0; i < 4; ++i) write(padded(headings[i], widths[i]) + "  ");
  write("input with the most steps\n");
  for (const GrowthRow& row : rows) {
    int64_t values[] = {row.length, row.inputs, row.mostSteps, row.mostCells};
    for (size_t i = 0; i < 4; ++i) {
      write(padded(std::to_string(values[i]), widths[i]) + "  ");
    }
    writeWords(row.mostStepsInput);
    write("\n");
  }
  write("estimated from the largest lengths:\n");
  writeFit("steps", growth.fit(GrowthMeasure::kSteps));
  writeFit("cells", growth.fit(GrowthMeasure::kCells));
}
