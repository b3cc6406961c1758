/*
 * Turns a batch run's JSON document into text the tests compare. runJson runs the program, checks
 * the exit status and that the document is printable ASCII apart from line feeds, then parses it.
 * casesText flattens each case object through caseText, which joins expectedText and runText. Each
 * object's member names are checked in order with EXPECT_EQ, which records a mismatch but still
 * lets the line be built.
 */
#include "batch_json.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace e2e {
namespace {

// Null values print as null, others as their text.
std::string orNull(const JsonValue& v) {
  return v.isNull() ? std::string("null") : v.text;
}

// "outcome state steps cells [work tapes]" of a run's members.
std::string runText(const JsonValue& o) {
  return orNull(o["outcome"]) + " " + orNull(o["state"]) + " " +
         orNull(o["steps"]) + " " + orNull(o["cells"]) + " " +
         strings(o["work_tapes"]);
}

// Empty for a null state, else " halt " and the state, appended after the tapes list.
std::string haltState(const JsonValue& expected) {
  const JsonValue& state = expected["state"];
  return state.isNull() ? "" : " halt " + state.text;
}

// Any kind but tapes, fail or reference is read as a halt whose only members are kind and state; a
// fail with a null message is just "fail".
std::string expectedText(const JsonValue& expected) {
  std::string kind = expected["kind"].text;
  if (kind == "tapes") {
    EXPECT_EQ((std::vector<std::string>{"kind", "tapes", "state"}),
              expected.names());
    return strings(expected["tapes"]) + haltState(expected);
  }
  if (kind == "fail") {
    EXPECT_EQ((std::vector<std::string>{"kind", "message"}), expected.names());
    const JsonValue& message = expected["message"];
    return message.isNull() ? "fail" : "fail \"" + message.text + "\"";
  }
  if (kind == "reference") {
    EXPECT_EQ((std::vector<std::string>{"kind", "outcome", "state", "steps",
                                        "cells", "work_tapes", "message"}),
              expected.names());
    return "reference(" + runText(expected) + " message " +
           orNull(expected["message"]) + ")";
  }
  EXPECT_EQ((std::vector<std::string>{"kind", "state"}), expected.names());
  return "halt" +
         (expected["state"].isNull() ? "" : " " + expected["state"].text);
}

}  // namespace

JsonValue runJson(Sandbox& sandbox, const std::vector<std::string>& args,
                  int status) {
  RunResult result = runWithoutKeys(sandbox, args);
  EXPECT_EQ(status, result.exitStatus) << result;
  std::string out = result.out;
  // One document, printable ASCII apart from its line feeds.
  out.erase(std::remove(out.begin(), out.end(), '\n'), out.end());
  // Line feeds are dropped first, so only the other control bytes and those from 0x7F up fail; one
  // failure is enough.
  for (unsigned char c : out) {
    if (c < 0x20 || c >= 0x7F) {
      ADD_FAILURE() << "byte " << static_cast<int>(c) << " in the JSON";
      break;
    }
  }
  return parseJson(result.out);
}

std::string strings(const JsonValue& list) {
  if (list.isNull()) return "null";
  std::string text = "[";
  for (const JsonValue& item : list.items) {
    // A space goes before each item but the first, since text then holds more than "[".
    if (text.size() > 1) text += " ";
    text += item.isNull() ? "null" : item.text;
  }
  return text + "]";
}

std::string caseText(const JsonValue& c) {
  EXPECT_EQ((std::vector<std::string>{
                "case", "line", "passed", "input", "expected", "outcome",
                "state", "steps", "cells", "work_tapes", "message", "error"}),
            c.names());
  return c["case"].text + " line " + orNull(c["line"]) + " " +
         (c["passed"].boolean ? "passed" : "failed") + " " +
         strings(c["input"]) + " " + expectedText(c["expected"]) + " " +
         runText(c) + " message " + orNull(c["message"]) + " error " +
         orNull(c["error"]);
}

std::vector<std::string> casesText(const JsonValue& directory) {
  std::vector<std::string> lines;
  for (const JsonValue& c : directory["cases"].items) {
    lines.push_back(caseText(c));
  }
  return lines;
}

}  // namespace e2e
