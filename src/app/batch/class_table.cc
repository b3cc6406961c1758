/*
 * Prints the end-of-batch table of task directories, as aligned text or as CSV, one row per
 * DirectoryRow in the order given. widthsOf first measures every row, so the heading and all rows
 * line up; printRow then writes each row. Directory names, and the CSV fields built from the
 * task's files, go out through platform::writeUserBytes; the fixed words go out through
 * platform::write. csvField quotes each CSV field that needs it.
 */
#include "app/batch/class_table.h"

#include <algorithm>

#include "app/print/quoting.h"
#include "platform/platform.h"

namespace {

void write(const std::string& text) {
  platform::write(text.data(), static_cast<int32_t>(text.size()));
}

void writeFileBytes(const std::string& bytes) {
  platform::writeUserBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// Pads on the left to width. A number wider than width is written whole, because the min keeps the
// subtraction from going below zero: rightAligned(22, 6) gives four spaces and "22".
std::string rightAligned(int64_t n, size_t width) {
  std::string digits = std::to_string(n);
  return std::string(width - std::min(width, digits.size()), ' ') + digits;
}

// Takes off at most one trailing line feed, so a printout of several lines keeps its inner line
// feeds.
std::string withoutLastLineFeed(std::string text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// The warnings' lines, without the last line feed.
std::string warningText(const BatchDirectory& d) {
  std::string text;
  for (const Printout& warning : d.warnings) text += warning.bytes();
  return withoutLastLineFeed(text);
}

// The columns of the numbers: each as wide as its heading or its widest
// number.
struct Widths {
  // The defaults are the headings' lengths, so the w.name - 9 and similar paddings in
  // printClassTable never go below zero.
  size_t name = 9;  // "directory"
  size_t passed = 6;
  size_t failed = 6;
  size_t stepLimit = 10;
};

Widths widthsOf(const std::vector<DirectoryRow>& rows) {
  Widths w;
  for (const DirectoryRow& row : rows) {
    w.name = std::max(w.name, row.directory->name.size());
    w.passed = std::max(w.passed, std::to_string(row.totals.passed).size());
    w.failed = std::max(w.failed, std::to_string(row.totals.failed).size());
    w.stepLimit =
        std::max(w.stepLimit, std::to_string(row.totals.stepLimit).size());
  }
  return w;
}

void printRow(const DirectoryRow& row, const Widths& w) {
  const BatchDirectory& d = *row.directory;
  writeFileBytes(d.name);
  // The padding is counted in bytes of the name, as widthsOf measured it.
  write(std::string(w.name - d.name.size(), ' ') + "  " +
        rightAligned(row.totals.passed, w.passed) + "  " +
        rightAligned(row.totals.failed, w.failed) + "  " +
        rightAligned(row.totals.stepLimit, w.stepLimit));
  // The first note after the numbers follows two spaces and a later one follows "; ", as in "does
  // not load: ...; 1 warning".
  std::string separator = "  ";
  if (d.failure) {
    write(separator + "does not load: " + d.failure->message());
    separator = "; ";
  } else if (!d.referenceMismatch.empty()) {
    write(separator + "does not fit the reference: " + d.referenceMismatch);
    separator = "; ";
  }
  if (!d.warnings.empty()) {
    write(separator + counted(static_cast<int64_t>(d.warnings.size()),
                              "warning", "warnings"));
  }
  write("\n");
  // A task that does not load gets a second line: two spaces, then its explanation printout.
  if (d.failure) {
    write("  ");
    d.failure->explanation().print();
  }
}

}  // namespace

std::string totalsLine(const CaseTotals& totals) {
  std::string line = std::to_string(totals.passed) + " passed, " +
                     std::to_string(totals.failed) + " failed";
  if (totals.stepLimit > 0) {
    line += " (" + std::to_string(totals.stepLimit) + " hit the step limit)";
  }
  return line + "\n";
}

void printClassTable(const std::vector<DirectoryRow>& rows) {
  Widths w = widthsOf(rows);
  write("directory" + std::string(w.name - 9, ' ') + "  " +
        std::string(w.passed - 6, ' ') + "passed  " +
        std::string(w.failed - 6, ' ') + "failed  " +
        std::string(w.stepLimit - 10, ' ') + "step limit\n");
  for (const DirectoryRow& row : rows) printRow(row, w);
}

void printClassCsv(const std::vector<DirectoryRow>& rows) {
  write("directory,passed,failed,step_limit,failure,explanation,warnings\r\n");
  for (const DirectoryRow& row : rows) {
    const BatchDirectory& d = *row.directory;
    writeFileBytes(csvField(d.name));
    write("," + std::to_string(row.totals.passed) + "," +
          std::to_string(row.totals.failed) + "," +
          std::to_string(row.totals.stepLimit) + ",");
    std::string failure;
    std::string explanation;
    if (d.failure) {
      failure = d.failure->message();
      explanation = withoutLastLineFeed(d.failure->explanation().bytes());
    } else if (!d.referenceMismatch.empty()) {
      failure = "does not fit the reference: " + d.referenceMismatch;
    }
    writeFileBytes(csvField(failure) + "," + csvField(explanation) + "," +
                   csvField(warningText(d)));
    write("\r\n");
  }
}

std::string csvField(const std::string& bytes) {
  // Bytes with none of the four special characters go out unchanged. Otherwise the field is
  // wrapped in quotes and each quote is doubled, so a"b becomes "a""b".
  if (bytes.find_first_of(",\"\r\n") == std::string::npos) return bytes;
  std::string field = "\"";
  for (char c : bytes) {
    field += c;
    if (c == '"') field += '"';
  }
  return field + "\"";
}
