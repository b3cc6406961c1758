#include "app/batch/batch_report.h"

#include <cstring>
#include <string_view>

#include "app/print/quoting.h"
#include "foundation/failure.h"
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
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) write(" ");
    writeFileBytes(words[i]);
  }
}

const char* outcomeName(CaseOutcome outcome) {
  switch (outcome) {
    case CaseOutcome::kHalted:
      return "halt";
    case CaseOutcome::kFailed:
      return "fail";
    case CaseOutcome::kStepLimit:
      return "step_limit";
    case CaseOutcome::kOutOfMemory:
      return "out_of_memory";
    case CaseOutcome::kUnreadable:
      break;
  }
  return "unreadable";
}

// A JSON array of strings; null for the tapes not compared, when asked.
template <typename Words>
std::string jsonArray(const Words& words, bool anyAsNull) {
  std::string text = "[";
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += ", ";
    std::string_view word = words[i];
    text += anyAsNull && word == kAnyTape
                ? "null"
                : jsonString(word.data(), word.size());
  }
  return text + "]";
}

std::string jsonExpected(const Case& c) {
  switch (c.expected) {
    case Expected::kTapes:
      return "{\"kind\": \"tapes\", \"tapes\": " + jsonArray(c.tapes, true) +
             "}";
    case Expected::kHalt:
      break;
    case Expected::kFail:
      return std::string("{\"kind\": \"fail\", \"message\": ") +
             (c.failMessage.empty() ? "null" : jsonString(c.failMessage)) + "}";
  }
  return "{\"kind\": \"halt\"}";
}

// The message of a run that failed or reached the step limit.
const char* messageOf(const CaseResult& result) {
  if (result.outcome == CaseOutcome::kStepLimit) return failure::kStepLimit;
  return result.message;
}

std::string jsonOrNull(const char* text) {
  return text != nullptr ? jsonString(text, std::strlen(text)) : "null";
}

}  // namespace

void reportLoadFailure(const Failure& failure, bool json) {
  if (json) {
    write("{\n  \"failure\": " + jsonOrNull(failure.message()) +
          ",\n  \"cases\": [],\n  \"passed\": 0,\n  \"failed\": 0\n}\n");
    return;
  }
  printFailure(failure, false);
}

void BatchReport::add(const Case& c, const CaseResult& result) {
  ++number_;
  if (result.passed) {
    ++passed_;
  } else {
    ++failed_;
  }
  if (json_) {
    writeJson(c, result);
  } else {
    writeLine(c, result);
  }
}

int BatchReport::finish() {
  if (json_) {
    write(number_ == 0 ? "{\n  \"failure\": null,\n  \"cases\": [" : "\n  ");
    write("],\n  \"passed\": " + std::to_string(passed_) +
          ",\n  \"failed\": " + std::to_string(failed_) + "\n}\n");
  } else {
    write(std::to_string(passed_) + " passed, " + std::to_string(failed_) +
          " failed\n");
  }
  return failed_ == 0 ? 0 : 1;
}

void BatchReport::writeLine(const Case& c, const CaseResult& result) {
  write("case " + std::to_string(number_) + " (line " + std::to_string(c.line) +
        "): ");
  if (result.outcome == CaseOutcome::kUnreadable) {
    write("FAIL, cannot be read: " + c.problem + "\n");
    return;
  }
  write((result.passed ? "PASS, " : "FAIL, ") +
        counted(result.steps, "step", "steps"));
  if (!result.passed) {
    write(": expected ");
    writeExpected(c);
    write(", got ");
    writeGot(result);
  }
  write("\n");
}

void BatchReport::writeExpected(const Case& c) {
  switch (c.expected) {
    case Expected::kTapes:
      writeWords(c.tapes);
      return;
    case Expected::kHalt:
      write("halt");
      return;
    case Expected::kFail:
      write("fail");
      if (!c.failMessage.empty()) {
        write(" ");
        writeFileBytes(c.failMessage);
      }
      return;
  }
}

void BatchReport::writeGot(const CaseResult& result) {
  if (result.outcome == CaseOutcome::kStepLimit) {
    write("the step limit");
  } else if (result.outcome == CaseOutcome::kOutOfMemory) {
    write("out of memory");
  } else if (result.outcome == CaseOutcome::kFailed) {
    write("fail ");
    write(result.message);
  } else if (workTapeCount_ == 0) {
    write("halt");
  } else {
    writeWords(result.workTapes);
  }
}

void BatchReport::writeJson(const Case& c, const CaseResult& result) {
  std::string text =
      number_ == 1 ? "{\n  \"failure\": null,\n  \"cases\": [\n" : ",\n";
  bool ran = result.outcome != CaseOutcome::kUnreadable;
  bool tapes = ran && result.outcome != CaseOutcome::kOutOfMemory;
  text += "    {\"case\": " + std::to_string(number_) +
          ", \"line\": " + std::to_string(c.line) +
          ", \"passed\": " + (result.passed ? "true" : "false") +
          ", \"input\": " + (ran ? jsonArray(c.inputs, false) : "null") +
          ", \"expected\": " + (ran ? jsonExpected(c) : "null") +
          ", \"outcome\": \"" + outcomeName(result.outcome) +
          "\", \"steps\": " + (ran ? std::to_string(result.steps) : "null") +
          ", \"work_tapes\": " +
          (tapes ? jsonArray(result.workTapes, false) : "null") +
          ", \"message\": " + jsonOrNull(messageOf(result)) +
          ", \"error\": " + (ran ? "null" : jsonString(c.problem)) + "}";
  write(text);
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
