// The language server in the process, as an editor drives it: a task
// directory made for each test, documents opened and changed, the findings
// of --check as diagnostics (place, text, severity), the requests about a
// place, the findings of a change that wait for quiet, and what no editor
// should send: no JSON, wrong parameters, unknown requests.
#include "app/lsp/language_server.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/lsp/file_uri.h"

namespace {

using Json = nlohmann::json;

// The rules of every test's task. The fourth line names the next state 'ql', which has no rules
// and is one change from 'q0' and 'q1', so the checks report it as a likely typo; 'ql' and 'end'
// are the two halting states the notes report.
const char kRules[] =
    "\\ copy the input\n"
    "q0 #,# -> # RR q1\n"
    "q1 a,^ -> \\0 RR q1\n"
    "q1 b,^ -> \\0 RR ql\n"
    "q1 ^,^ -> # CC end\n";

class LanguageServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so after the call the array holds the path of the
    // directory it made.
    char pattern[] = "/tmp/multitape-lsp-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    dir_ = pattern;
    // A task directory: work/option.txt names task.txt, which names the rules and tapes files
    // written next.
    put("work/option.txt", "task.txt\n");
    put("task.txt", "rules.txt 1 tapes.txt 1 out.txt 0\n");
    put("tapes.txt", "#ab\n");
    put("rules.txt", kRules);
    // The server must be initialized before other requests are answered; an ASSERT failing here
    // ends the test before its body runs.
    Json reply = request("initialize", {{"capabilities", Json::object()}});
    ASSERT_TRUE(reply.contains("result")) << reply;
    notify("initialized", Json::object());
  }

  void TearDown() override {
    std::string command = "rm -rf '" + dir_ + "'";
    // Removes the whole directory, with every file the test put or the server may have written
    // under it.
    ASSERT_EQ(0, system(command.c_str()));
  }

  void put(const std::string& name, const std::string& bytes) {
    std::string path = dir_ + "/" + name;
    // dir_ always contains '/', so rfind finds one; "work/option.txt" gives dir_ + "/work" as the
    // parent to make.
    std::string parent = path.substr(0, path.rfind('/'));
    ASSERT_EQ(0, system(("mkdir -p '" + parent + "'").c_str()));
    // The stream is a temporary, so the bytes are written and the file closed before put returns.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string uri(const std::string& name) const {
    return uriOfPath(dir_ + "/" + name);
  }

  // Sends a message, then runs the checks due, as the mode's loop does;
  // what the server sends back is kept.
  void send(const Json& message) {
    // Both calls get the same now_: work due at once, such as the check of a document just opened,
    // is published within this send; work put off for quiet runs only after wait moves the clock.
    server_.receive(message.dump(), now_);
    server_.runDue(now_);
    take();
  }
  void take() {
    // Each body the server queued since the last take is parsed and kept in order, so sent_ holds
    // everything sent during the test.
    for (const std::string& body : server_.takeOutgoing()) {
      sent_.push_back(Json::parse(body));
    }
  }
  void notify(const std::string& method, const Json& params) {
    send(Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  }
  // The response to a request.
  Json request(const std::string& method, const Json& params) {
    // Ids start at 1 and rise by one per request, so at most one response in sent_ carries this
    // id.
    int id = ++lastId_;
    send(Json{{"jsonrpc", "2.0"},
              {"id", id},
              {"method", method},
              {"params", params}});
    for (const Json& message : sent_) {
      // Notifications from the server have no id; value() gives them null, which equals no integer
      // id. When no response came, a null Json is returned.
      if (message.value("id", Json()) == id) return message;
    }
    return Json();
  }
  // Time passes: the checks due run.
  void wait(int milliseconds) {
    // now_ is the only clock the server sees, so the wait before a change is checked is tested
    // without sleeping.
    now_ += std::chrono::milliseconds(milliseconds);
    server_.runDue(now_);
    take();
  }
  // The diagnostics last sent for a URI (null when none were).
  Json diagnostics(const std::string& uri) const {
    Json last;
    for (const Json& message : sent_) {
      // A later publish for the same URI replaces an earlier one: the loop keeps the last.
      if (message.value("method", "") == "textDocument/publishDiagnostics" &&
          message["params"]["uri"] == uri) {
        last = message["params"]["diagnostics"];
      }
    }
    return last;
  }
  void open(const std::string& name, const std::string& text,
            const std::string& language = "multitape") {
    notify("textDocument/didOpen", {{"textDocument",
                                     {{"uri", uri(name)},
                                      {"languageId", language},
                                      {"version", 1},
                                      {"text", text}}}});
  }
  static Json at(int line, int character) {
    return Json{{"line", line}, {"character", character}};
  }
  Json where(const std::string& name, int line, int character) {
    return Json{{"textDocument", {{"uri", uri(name)}}},
                {"position", at(line, character)}};
  }

  std::string dir_;
  LanguageServer server_;
  // Only wait() moves this clock; send() passes it unchanged.
  Clock::time_point now_ = Clock::now();
  std::vector<Json> sent_;
  int lastId_ = 0;
};

TEST_F(LanguageServerTest, TheFindingsOfCheckAtTheirWords) {
  open("rules.txt", kRules);
  Json found = diagnostics(uri("rules.txt"));
  // The warning about 'ql', then two notes, one per halting state: 'ql' and 'end'.
  ASSERT_EQ(3u, found.size()) << found;
  // The typo: line 4 (from 0: 3), the next state 'ql' in columns 16-18.
  EXPECT_EQ(Json({{"start", at(3, 16)}, {"end", at(3, 18)}}),
            found[0]["range"]);
  EXPECT_EQ(2, found[0]["severity"]);
  EXPECT_EQ(
      "the next state 'ql' has no rules, so the machine halts there; it is "
      "nearly the same as the states 'q0' (line 2) and 'q1' (line 3), which "
      "have rules: write the name of the one to go on in, or choose a "
      "halting name less like them.",
      found[0]["message"]);
  // The notes: the halting states, as information.
  for (size_t i = 1; i < 3; ++i) {
    // Severity 2 is the warning above; the notes have 3, the value the comment calls information.
    EXPECT_EQ(3, found[i]["severity"]);
    EXPECT_EQ(0u, std::string(found[i]["message"])
                      .find("the machine halts in the state "));
  }
}

TEST_F(LanguageServerTest, AChangeIsCheckedOnceQuietAndARequestWaitsForNone) {
  open("rules.txt", kRules);
  // Everything sent so far, including the diagnostics of the open; the change must add nothing
  // until the clock has moved far enough.
  size_t before = sent_.size();
  Json change{{"textDocument", {{"uri", uri("rules.txt")}, {"version", 2}}},
              {"contentChanges",
               {{{"range", {{"start", at(3, 17)}, {"end", at(3, 18)}}},
                 {"text", "1"}}}}};
  notify("textDocument/didChange", change);
  EXPECT_EQ(before, sent_.size());  // not yet
  wait(5);
  // After 5 ms the change is still waiting; after 55 ms in all it has been checked once, and the
  // publish carries the document's version 2.
  EXPECT_EQ(before, sent_.size());
  wait(50);
  ASSERT_EQ(before + 1, sent_.size());
  EXPECT_EQ(2, sent_.back()["params"]["version"]);
  EXPECT_EQ(1u, diagnostics(uri("rules.txt")).size());
  // A request after a change is answered on the changed text.
  change["textDocument"]["version"] = 3;
  change["contentChanges"][0]["range"] = {{"start", at(4, 15)},
                                          {"end", at(4, 18)}};
  change["contentChanges"][0]["text"] = "q9";
  notify("textDocument/didChange", change);
  // No wait comes before this request: the hover must see the edit of version 3 at once.
  Json reply = request("textDocument/hover", where("rules.txt", 4, 16));
  EXPECT_EQ("state 'q9': no rules, so the machine halts when it enters it",
            reply["result"]["contents"]["value"]);
}

TEST_F(LanguageServerTest, DefinitionReferencesAndRename) {
  open("rules.txt", kRules);
  Json definition =
      request("textDocument/definition", where("rules.txt", 2, 17));
  EXPECT_EQ(Json({{"uri", uri("rules.txt")},
                  {"range", {{"start", at(2, 0)}, {"end", at(2, 2)}}}}),
            definition["result"]);
  Json params = where("rules.txt", 1, 16);
  params["context"] = {{"includeDeclaration", true}};
  Json references = request("textDocument/references", params);
  std::vector<int> lines;
  for (const Json& place : references["result"]) {
    lines.push_back(place["range"]["start"]["line"]);
  }
  EXPECT_EQ((std::vector<int>{1, 2, 2, 3, 4}), lines);
  params = where("rules.txt", 2, 0);
  params["newName"] = "copy";
  // Renaming 'q1' edits all five places found above.
  Json rename = request("textDocument/rename", params);
  EXPECT_EQ(5u, rename["result"]["changes"][uri("rules.txt")].size());
  // A name already taken by another state, and a name with a space, are both refused with the same
  // error code.
  params["newName"] = "q0";
  rename = request("textDocument/rename", params);
  EXPECT_EQ(-32803, rename["error"]["code"]);
  params["newName"] = "two words";
  EXPECT_EQ(-32803, request("textDocument/rename", params)["error"]["code"]);
  // No state at a read set.
  EXPECT_TRUE(
      request("textDocument/prepareRename", where("rules.txt", 2, 4))["result"]
          .is_null());
}

TEST_F(LanguageServerTest, CompletionHoverSymbolsTokensAndAFix) {
  open("rules.txt", kRules);
  // After 'ql' the completion offers every state, halting ones included, in the order they first
  // appear.
  Json completion =
      request("textDocument/completion", where("rules.txt", 3, 17));
  std::vector<std::string> labels;
  for (const Json& item : completion["result"]["items"]) {
    labels.push_back(item["label"]);
  }
  EXPECT_EQ((std::vector<std::string>{"q0", "q1", "ql", "end"}), labels);
  Json hover = request("textDocument/hover", where("rules.txt", 3, 11));
  EXPECT_EQ("tape 1 gets the symbol under the head of tape 0",
            hover["result"]["contents"]["value"]);
  Json symbols = request("textDocument/documentSymbol",
                         {{"textDocument", {{"uri", uri("rules.txt")}}}});
  // Two symbols, 'q0' and 'q1', the states that have rules.
  ASSERT_EQ(2u, symbols["result"].size());
  EXPECT_EQ("q1", symbols["result"][1]["name"]);
  Json tokens = request("textDocument/semanticTokens/full",
                        {{"textDocument", {{"uri", uri("rules.txt")}}}});
  // The comment, then q0 (a state, declared) at line 1.
  std::vector<int> first(tokens["result"]["data"].begin(),
                         tokens["result"]["data"].begin() + 10);
  EXPECT_EQ((std::vector<int>{0, 0, 16, 0, 0, 1, 0, 2, 1, 1}), first);
  Json actions = request("textDocument/codeAction",
                         {{"textDocument", {{"uri", uri("rules.txt")}}},
                          {"range", {{"start", at(3, 0)}, {"end", at(3, 0)}}},
                          {"context", {{"diagnostics", Json::array()}}}});
  ASSERT_EQ(2u, actions["result"].size()) << actions;
  EXPECT_EQ("write 'q0'", actions["result"][0]["title"]);
  EXPECT_EQ(
      "q1",
      actions["result"][1]["edit"]["changes"][uri("rules.txt")][0]["newText"]);
}

TEST_F(LanguageServerTest, TheTaskFileItsFindingsAndItsFiles) {
  open("rules.txt", kRules);
  // The task line without its last field has one finding, at columns 24 to 31, the word 'out.txt'.
  open("task.txt", "rules.txt 1 tapes.txt 1 out.txt\n", "plaintext");
  Json found = diagnostics(uri("task.txt"));
  ASSERT_EQ(1u, found.size()) << found << Json(sent_);
  EXPECT_EQ(Json({{"start", at(0, 24)}, {"end", at(0, 31)}}),
            found[0]["range"]);
  Json definition =
      request("textDocument/definition", where("task.txt", 0, 13));
  EXPECT_EQ(uri("tapes.txt"), definition["result"]["uri"]);
  // A task that does not load says so in the rules file too.
  notify("textDocument/didChange",
         {{"textDocument", {{"uri", uri("task.txt")}, {"version", 2}}},
          {"contentChanges", {{{"text", "rules.txt 1 tape.txt 1 o 0"}}}}});
  // The changed task names 'tape.txt' at columns 12 to 20; after the wait it gets an error,
  // severity 1, and the open rules file reports that its task does not load.
  wait(500);
  found = diagnostics(uri("task.txt"));
  ASSERT_EQ(1u, found.size());
  EXPECT_EQ(1, found[0]["severity"]);
  EXPECT_EQ(Json({{"start", at(0, 12)}, {"end", at(0, 20)}}),
            found[0]["range"]);
  EXPECT_EQ(0u,
            std::string(found[0]["message"]).find("ne mogu otkrut' fail \n"));
  found = diagnostics(uri("rules.txt"));
  ASSERT_EQ(1u, found.size());
  EXPECT_EQ(0u,
            std::string(found[0]["message"]).find("the task does not load"));
}

TEST_F(LanguageServerTest, FilesChangedOnTheDiskArePickedUp) {
  open("rules.txt", kRules);
  EXPECT_EQ(3u, diagnostics(uri("rules.txt")).size());
  put("tapes.txt", "#ab #ba\n");
  // A file changed on the disk but not open is noticed only as the clock moves; after 3 s
  // tapes.txt has one finding.
  wait(3000);
  EXPECT_EQ(1u, diagnostics(uri("tapes.txt")).size());
}

TEST_F(LanguageServerTest, ARulesFileOfNoTaskIsCheckedAlone) {
  // Two tapes and one work tape, as its first rule gives them.
  put("alone/r.mtr", "");
  open("alone/r.mtr", "a #,# -> # RR b\nb ^,^ -> # CC a1\nb ,^ -> \\0 RR b\n",
       "plaintext");
  Json found = diagnostics(uri("alone/r.mtr"));
  ASSERT_EQ(2u, found.size()) << found;
  EXPECT_EQ(
      "the next state 'a1' has no rules, so the machine halts there; it "
      "is nearly the same as the state 'a' (line 1), which has rules: "
      "write 'a' to go on there, or choose a halting name less like it.",
      found[0]["message"]);
  EXPECT_EQ("the machine halts in the state 'a1'", found[1]["message"]);
  // Text that is neither a task's file nor a rules file is not checked.
  open("notes.txt", "q0 q1 q2 q3 q4 q5", "plaintext");
  EXPECT_TRUE(diagnostics(uri("notes.txt")).is_null() ||
              diagnostics(uri("notes.txt")).empty());
}

TEST_F(LanguageServerTest, WhatNoEditorShouldSend) {
  struct Row {
    std::string body;
    int code;
  };
  // Bytes that are no JSON, JSON that is no request, an unknown method, wrong params, and a second
  // initialize after the one in SetUp: each row must get exactly one error reply with its code.
  const Row rows[] = {
      {"{\"jsonrpc\":\"2.0\",\"id\":1,", -32700},
      {"\xff\xfe", -32700},
      {"[1,2]", -32600},
      {"{\"id\":{},\"method\":\"x\"}", -32600},
      {"{\"id\":7,\"method\":\"no/such\"}", -32601},
      {"{\"id\":8,\"method\":\"textDocument/hover\",\"params\":{}}", -32602},
      {"{\"id\":9,\"method\":\"textDocument/"
       "hover\",\"params\":{\"textDocument\":"
       "{\"uri\":5}}}",
       -32602},
      {"{\"id\":10,\"method\":\"initialize\",\"params\":{}}", -32600},
  };
  for (const Row& row : rows) {
    sent_.clear();
    // runDue is not called: the error reply is queued by receive alone.
    server_.receive(row.body, now_);
    take();
    ASSERT_EQ(1u, sent_.size()) << row.body;
    EXPECT_EQ(row.code, sent_[0]["error"]["code"]) << row.body;
  }
  // A notification with wrong parameters is logged, and nothing else.
  sent_.clear();
  // A notification has no id to answer, so the bad params are only logged.
  notify("textDocument/didChange", {{"textDocument", 3}});
  ASSERT_EQ(1u, sent_.size());
  EXPECT_EQ("window/logMessage", sent_[0]["method"]);
  // A document that is not open, or a file that is gone.
  EXPECT_TRUE(
      request("textDocument/definition", where("gone.txt", 0, 0))["result"]
          .is_null());
  open("rules.txt", kRules);
  // With the work directory gone the task cannot be found, yet a change and a hover still get a
  // result.
  ASSERT_EQ(0, system(("rm -rf '" + dir_ + "/work'").c_str()));
  notify("textDocument/didChange",
         {{"textDocument", {{"uri", uri("rules.txt")}, {"version", 2}}},
          {"contentChanges", {{{"text", "q0 #,# -> # RR q0"}}}}});
  Json hover = request("textDocument/hover", where("rules.txt", 0, 0));
  EXPECT_TRUE(hover.contains("result"));
}

TEST_F(LanguageServerTest, ShutdownThenExit) {
  EXPECT_FALSE(server_.ended());
  // The exit status is 1 until a shutdown request is followed by exit; after shutdown other
  // requests get an error, and exit then ends the server with status 0.
  EXPECT_EQ(1, server_.exitStatus());
  EXPECT_TRUE(request("shutdown", nullptr)["result"].is_null());
  EXPECT_EQ(-32600,
            request("textDocument/hover", where("r", 0, 0))["error"]["code"]);
  notify("exit", nullptr);
  EXPECT_TRUE(server_.ended());
  EXPECT_EQ(0, server_.exitStatus());
}

}  // namespace
