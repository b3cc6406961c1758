/*
 * Writes the JSON report piece by piece as a batch runs, so the whole report is never held. For
 * each directory, beginDirectory opens its object and its "cases" array, add appends one case, and
 * endDirectory closes the array and adds the growth table and totals. With several directories,
 * these objects sit in a "directories" array that finish closes after the overall totals.
 * several_, firstDirectory_, firstCase_ and indent_ carry state between these calls, so the calls
 * must come in that order. jsonString escapes every text written as a JSON string.
 */
#include "app/batch/json_report.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "foundation/failure.h"
#include "platform/platform.h"

namespace {

void write(const std::string& text) {
  platform::write(text.data(), static_cast<int32_t>(text.size()));
}

// A null pointer becomes JSON null; stringOrNull does the same for an empty string, so an empty
// text is never written as "".
std::string orNull(const char* text) {
  return text != nullptr ? jsonString(text, std::strlen(text)) : "null";
}

std::string stringOrNull(const std::string& text) {
  return text.empty() ? "null" : jsonString(text);
}

// A JSON array of strings; null for the tapes not compared, when asked.
template <typename Words>
std::string jsonArray(const Words& words, bool anyAsNull) {
  std::string text = "[";
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += ", ";
    std::string_view word = words[i];
    // kAnyTape marks a tape the case does not compare. It becomes null only when anyAsNull is set,
    // as it is for expected tapes.
    text += anyAsNull && word == kAnyTape
                ? "null"
                : jsonString(word.data(), word.size());
  }
  return text + "]";
}

const char* endName(RunEnd end) {
  switch (end) {
    case RunEnd::kHalted:
      return "halt";
    case RunEnd::kFailed:
      return "fail";
    case RunEnd::kOutOfMemory:
      return "out_of_memory";
    // kStepLimit goes on to the shared return after the switch.
    case RunEnd::kStepLimit:
      break;
  }
  return "step_limit";
}

// The message of a run that failed or reached the step limit.
const char* messageOf(const MachineRun& run) {
  // A step-limit run has no message of its own and gets failure::kStepLimit; a halted or
  // out-of-memory run gets null.
  if (run.end == RunEnd::kStepLimit) return failure::kStepLimit;
  return run.end == RunEnd::kFailed ? run.message : nullptr;
}

// "outcome" to "message" of a run; all null for one that did not happen.
std::string runMembers(const MachineRun& run, bool ran) {
  if (!ran) {
    return "\"outcome\": null, \"state\": null, \"steps\": null, \"cells\": "
           "null, \"work_tapes\": null, \"message\": null";
  }
  return std::string("\"outcome\": \"") + endName(run.end) +
         "\", \"state\": " + stringOrNull(run.state) +
         ", \"steps\": " + std::to_string(run.steps) +
         ", \"cells\": " + std::to_string(run.space) + ", \"work_tapes\": " +
         (run.end == RunEnd::kOutOfMemory ? "null"
                                          : jsonArray(run.workTapes, false)) +
         ", \"message\": " + orNull(messageOf(run));
}

std::string jsonExpected(const Case& c, const CaseResult& result) {
  switch (c.expected) {
    case Expected::kTapes:
      return "{\"kind\": \"tapes\", \"tapes\": " + jsonArray(c.tapes, true) +
             ", \"state\": " + stringOrNull(c.haltState) + "}";
    case Expected::kHalt:
      // kHalt leaves the switch and uses the return below.
      break;
    case Expected::kFail:
      return "{\"kind\": \"fail\", \"message\": " +
             stringOrNull(c.failMessage) + "}";
    case Expected::kReference:
      return "{\"kind\": \"reference\", " +
             runMembers(result.reference, result.mismatch.empty()) + "}";
  }
  return "{\"kind\": \"halt\", \"state\": " + stringOrNull(c.haltState) + "}";
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

std::string jsonFit(const GrowthFit& fit) {
  // Indexed by the GrowthKind value, so this order must follow the enum's order.
  const char* kinds[] = {"too_few_lengths", "constant", "power", "exponential"};
  bool power = fit.kind == GrowthKind::kPower;
  bool exponential = fit.kind == GrowthKind::kExponential;
  bool made = fit.kind != GrowthKind::kTooFewLengths;
  // exponent is written only for a power fit, factor only for an exponential one, and from and to
  // for any estimate made; the rest are null.
  return std::string("{\"kind\": \"") + kinds[static_cast<int>(fit.kind)] +
         "\", \"exponent\": " + (power ? number(fit.exponent) : "null") +
         ", \"factor\": " + (exponential ? number(fit.factor) : "null") +
         ", \"from\": " + (made ? std::to_string(fit.from) : "null") +
         ", \"to\": " + (made ? std::to_string(fit.to) : "null") + "}";
}

std::string jsonGrowth(const Growth& growth, const std::string& indent) {
  std::string text = "{\n" + indent + "  \"rows\": [";
  // The first row follows a bare line feed and each later row a comma; with no rows the array is
  // written as [].
  const char* separator = "\n";
  for (const GrowthRow& row : growth.rows()) {
    text +=
        separator + indent + "    {\"length\": " + std::to_string(row.length) +
        ", \"inputs\": " + std::to_string(row.inputs) +
        ", \"most_steps\": " + std::to_string(row.mostSteps) +
        ", \"most_cells\": " + std::to_string(row.mostCells) +
        ", \"most_steps_input\": " + jsonArray(row.mostStepsInput, false) + "}";
    separator = ",\n";
  }
  if (!growth.rows().empty()) text += "\n" + indent + "  ";
  return text + "],\n" + indent +
         "  \"steps\": " + jsonFit(growth.fit(GrowthMeasure::kSteps)) + ",\n" +
         indent + "  \"cells\": " + jsonFit(growth.fit(GrowthMeasure::kCells)) +
         "\n" + indent + "}";
}

std::string jsonWarnings(const BatchDirectory& d) {
  std::vector<std::string> lines;
  for (const Printout& warning : d.warnings) {
    std::string line = warning.bytes();
    // Only one trailing line feed is taken off, so a warning of several lines keeps its inner line
    // feeds, which jsonString writes as \n.
    if (!line.empty() && line.back() == '\n') line.pop_back();
    lines.push_back(line);
  }
  return jsonArray(lines, false);
}

std::string totalsMembers(const CaseTotals& totals, const std::string& indent) {
  return indent + "\"passed\": " + std::to_string(totals.passed) + ",\n" +
         indent + "\"failed\": " + std::to_string(totals.failed) + ",\n" +
         indent + "\"step_limit\": " + std::to_string(totals.stepLimit) + "\n";
}

}  // namespace

void JsonReport::beginDirectory(const BatchDirectory& d,
                                const BatchPlan& plan) {
  std::string text;
  // A single directory is the whole document, at indent 2. With several, the first directory also
  // opens the outer object and its "directories" array, and each later one begins with a comma.
  if (!several_) {
    indent_ = "  ";
    text = "{\n";
  } else {
    indent_ = "      ";
    text = firstDirectory_ ? "{\n  \"directories\": [\n    {\n" : ",\n    {\n";
    text += indent_ + "\"directory\": " + jsonString(d.name) + ",\n";
  }
  firstDirectory_ = false;
  firstCase_ = true;
  std::string failure = "null";
  std::string explanation = "null";
  if (d.failure) {
    failure = orNull(d.failure->message());
    std::string why = d.failure->explanation().bytes();
    if (!why.empty() && why.back() == '\n') why.pop_back();
    explanation = jsonString(why);
  } else if (!d.referenceMismatch.empty()) {
    failure = jsonString("does not fit the reference: " + d.referenceMismatch);
  }
  text += indent_ + "\"failure\": " + failure + ",\n" + indent_ +
          "\"explanation\": " + explanation + ",\n" + indent_ +
          "\"warnings\": " + jsonWarnings(d) + ",\n" + indent_ +
          "\"input_count\": " +
          (d.inputs ? std::to_string(plan.caseCount(d)) : "null") + ",\n" +
          indent_ + "\"cases\": [";
  write(text);
}

void JsonReport::add(const Case& c, int64_t number, const CaseResult& result) {
  // A non-empty mismatch means no run is reported: the outcome reads "mismatch", the run members
  // are null and the mismatch text becomes "error".
  bool ran = result.mismatch.empty();
  std::string text = firstCase_ ? "\n" : ",\n";
  firstCase_ = false;
  // A case line of 0 or less is written as null.
  text += indent_ + "  {\"case\": " + std::to_string(number) +
          ", \"line\": " + (c.line > 0 ? std::to_string(c.line) : "null") +
          ", \"passed\": " + (result.passed ? "true" : "false") +
          ", \"input\": " + jsonArray(c.inputs, false) +
          ", \"expected\": " + jsonExpected(c, result) + ", " +
          (ran ? runMembers(result.run, true)
               : "\"outcome\": \"mismatch\", \"state\": null, \"steps\": null, "
                 "\"cells\": null, \"work_tapes\": null, \"message\": null") +
          ", \"error\": " + stringOrNull(result.mismatch) + "}";
  write(text);
}

void JsonReport::endDirectory(const Growth* growth, const CaseTotals& totals) {
  // With no cases, the array closes right after "[", giving [].
  std::string text = firstCase_ ? "],\n" : "\n" + indent_ + "],\n";
  text += indent_ + "\"growth\": " +
          (growth != nullptr ? jsonGrowth(*growth, indent_) : "null") + ",\n" +
          totalsMembers(totals, indent_);
  // With several directories, no line feed follows the brace, leaving room for the comma of the
  // next directory or for the closing array from finish.
  text += several_ ? "    }" : "}\n";
  write(text);
}

void JsonReport::finish(const CaseTotals& totals) {
  // A single directory's object was already closed by endDirectory, so nothing is left to write.
  if (!several_) return;
  write("\n  ],\n" + totalsMembers(totals, "  ") + "}\n");
}

std::string jsonString(const char* bytes, size_t n) {
  static const char kHex[] = "0123456789abcdef";
  std::string text = "\"";
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    switch (c) {
      case '"':
        text += "\\\"";
        break;
      case '\\':
        text += "\\\\";
        break;
      case '\b':
        text += "\\b";
        break;
      case '\f':
        text += "\\f";
        break;
      case '\n':
        text += "\\n";
        break;
      case '\r':
        text += "\\r";
        break;
      case '\t':
        text += "\\t";
        break;
      default:
        if (c < 0x20 || c >= 0x7F) {
          text += "\\u00";
          text += kHex[c >> 4];
          text += kHex[c & 0xF];
        } else {
          text += static_cast<char>(c);
        }
    }
  }
  return text + "\"";
}

std::string jsonString(const std::string& bytes) {
  return jsonString(bytes.data(), bytes.size());
}
