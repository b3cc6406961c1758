// --lsp, the real binary on a scripted conversation (the messages an
// editor sends, framed, as its standard input): its answers are framed
// JSON-RPC with exact lengths (also from the Windows build, whose standard
// streams must be binary), the findings of a rules file with a typo come
// as its diagnostics, and what no editor sends (bytes that are no message,
// no JSON, a huge length, input that ends early) gets error answers or log
// messages, never a crash or a hang. The exit status: 0 after shutdown and
// exit, 1 otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "harness.h"
#include "json_value.h"

namespace e2e {
namespace {

std::string framed(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string message(const std::string& rest) {
  return framed("{\"jsonrpc\":\"2.0\"," + rest + "}");
}

const std::string kInitialize = message(
    "\"id\":1,\"method\":\"initialize\",\"params\":{\"capabilities\":{}}");
const std::string kEnd = message("\"id\":99,\"method\":\"shutdown\"") +
                         message("\"method\":\"exit\"");

// The messages of the output; a frame that is wrong fails the test.
std::vector<JsonValue> messagesOf(const std::string& out) {
  std::vector<JsonValue> messages;
  size_t at = 0;
  while (at < out.size()) {
    size_t header = out.find("\r\n\r\n", at);
    EXPECT_NE(std::string::npos, header) << out.substr(at, 200);
    if (header == std::string::npos) break;
    std::string line = out.substr(at, header - at);
    EXPECT_EQ(0u, line.find("Content-Length: ")) << line;
    size_t length = std::stoul(line.substr(16));
    EXPECT_LE(header + 4 + length, out.size());
    messages.push_back(parseJson(out.substr(header + 4, length)));
    at = header + 4 + length;
  }
  return messages;
}

// Whether the message is a notification of that method.
bool isNotification(const JsonValue& m, const std::string& method) {
  for (const auto& member : m.members) {
    if (member.first == "method") return member.second.text == method;
  }
  return false;
}

// The message answering request `id`.
const JsonValue* answerTo(const std::vector<JsonValue>& messages,
                          const std::string& id) {
  for (const JsonValue& m : messages) {
    for (const auto& member : m.members) {
      if (member.first == "id" && member.second.text == id) return &m;
    }
  }
  return nullptr;
}

// A file URI for a path of the sandbox; the Windows build under Wine sees
// the sandbox on drive Z:.
std::string fileUri(const std::string& path) {
  const char* runner = std::getenv("MULTITAPE_RUNNER");
  bool wine = runner != nullptr &&
              std::string(runner).find("wine") != std::string::npos;
  return (wine ? "file:///z%3A" : "file://") + path;
}

RunResult converse(Sandbox& sandbox, const std::string& input) {
  RunOptions options;
  options.keys = input;
  options.args = {"--lsp"};
  return sandbox.run(options);
}

TEST(LspTest, ATypoInANextStateComesAsADiagnostic) {
  Sandbox sandbox;
  // As a JSON string: CR LF line ends, a backslash.
  std::string rules = "q0 #,# -> # RR q1\\r\\nq1 a,^ -> \\\\0 RR ql\\r\\n";
  sandbox.write({{"work/option.txt", "task.txt\n"},
                 {"task.txt", "rules.txt 1 tapes.txt 1 out.txt 0\n"},
                 {"tapes.txt", "#a\n"},
                 {"rules.txt", "q0\n"}});
  std::string uri = fileUri(sandbox.path("rules.txt"));
  std::string input =
      kInitialize + message("\"method\":\"initialized\",\"params\":{}") +
      message(
          "\"method\":\"textDocument/didOpen\",\"params\":{"
          "\"textDocument\":{\"uri\":\"" +
          uri + "\",\"languageId\":\"multitape\",\"version\":4,\"text\":\"" +
          rules + "\"}}") +
      message(
          "\"id\":2,\"method\":\"textDocument/definition\",\"params\":{"
          "\"textDocument\":{\"uri\":\"" +
          uri + "\"},\"position\":{\"line\":0,\"character\":16}}") +
      kEnd;
  RunResult result = converse(sandbox, input);
  ASSERT_FALSE(result.timedOut) << result;
  EXPECT_EQ(sanitizerReport(result), "");
  EXPECT_EQ(0, result.exitStatus) << result;
  std::vector<JsonValue> messages = messagesOf(result.out);
  const JsonValue* definition = answerTo(messages, "2");
  ASSERT_NE(nullptr, definition) << result.out;
  EXPECT_EQ("1", (*definition)["result"]["range"]["start"]["line"].text);
  ASSERT_NE(nullptr, answerTo(messages, "99"));
  bool typo = false;
  for (const JsonValue& m : messages) {
    if (!isNotification(m, "textDocument/publishDiagnostics")) continue;
    EXPECT_EQ("4", m["params"]["version"].text);
    for (const JsonValue& d : m["params"]["diagnostics"].items) {
      if (d["message"].text.find("'ql' has no rules") == std::string::npos) {
        continue;
      }
      typo = true;
      EXPECT_EQ("1", d["range"]["start"]["line"].text);
      EXPECT_EQ("16", d["range"]["start"]["character"].text);
      EXPECT_EQ("18", d["range"]["end"]["character"].text);
      EXPECT_EQ("2", d["severity"].text);
    }
  }
  EXPECT_TRUE(typo) << result.out;
}

TEST(LspTest, WhatNoEditorSendsGetsAnswersNotACrash) {
  std::mt19937 random(33);
  std::string noise(1 << 16, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  struct Row {
    const char* name;
    std::string input;
    int status;
    std::vector<std::string> answered;  // ids answered
  };
  const Row rows[] = {
      {"noise then a conversation",
       noise + "\r\n\r\n" + kInitialize + kEnd,
       0,
       {"1", "99"}},
      {"no JSON, a request unknown, wrong parameters",
       kInitialize + framed("{\"id\":") +
           message("\"id\":3,\"method\":\"x/y\"") +
           message("\"id\":4,\"method\":\"textDocument/hover\",\"params\":[]") +
           kEnd,
       0,
       {"1", "3", "4", "99"}},
      {"a length past any message",
       kInitialize + "Content-Length: 999999999999\r\n\r\n{}",
       1,
       {"1"}},
      {"input that ends in a message",
       kInitialize + "Content-Length: 40\r\n\r\n{",
       1,
       {"1"}},
      {"exit without shutdown",
       kInitialize + message("\"method\":\"exit\""),
       1,
       {"1"}},
      {"noise alone", noise, 1, {}},
  };
  for (const Row& row : rows) {
    Sandbox sandbox;
    RunResult result = converse(sandbox, row.input);
    ASSERT_FALSE(result.timedOut) << row.name;
    EXPECT_EQ(sanitizerReport(result), "") << row.name;
    EXPECT_EQ(row.status, result.exitStatus) << row.name << ": " << result;
    std::vector<JsonValue> messages = messagesOf(result.out);
    for (const std::string& id : row.answered) {
      EXPECT_NE(nullptr, answerTo(messages, id)) << row.name << ": " << id;
    }
  }
}

}  // namespace
}  // namespace e2e
