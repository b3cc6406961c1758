// Protocol: what LanguageServer (app/lsp/language_server.h) keeps and does,
// in JSON (nlohmann-json): the lifecycle (initialize, shutdown, exit), the
// documents, the findings sent as diagnostics (language_server.cc) and the
// requests about a place (requests.cc). Only these files see JSON.
#ifndef MULTITAPE_APP_LSP_PROTOCOL_H_
#define MULTITAPE_APP_LSP_PROTOCOL_H_

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/lsp/task_analysis.h"
#include "app/lsp/text_lines.h"
#include "app/lsp/workspace.h"

using Json = nlohmann::json;

// The JSON-RPC and protocol error codes used.
enum ErrorCode {
  kParseError = -32700,
  kInvalidRequest = -32600,
  kMethodNotFound = -32601,
  kInvalidParams = -32602,
  kInternalError = -32603,
  kServerNotInitialized = -32002,
  kRequestFailed = -32803,
};

// The semantic tokens' legend: the names of navigation.h's TokenType, in
// order, and the one modifier, "declaration".
Json semanticLegend();

// A request that fails with its error code and message.
struct RequestError {
  int code;
  std::string message;
};

class Protocol {
 public:
  Protocol() = default;
  Protocol(const Protocol&) = delete;
  Protocol& operator=(const Protocol&) = delete;

  void receive(const std::string& body, Clock::time_point now);
  void receiveBadFrame(bool tooLarge);
  void runDue(Clock::time_point now);

  Workspace workspace;
  std::vector<std::string> outgoing;
  bool ended = false;
  // 0 once "shutdown" came, else 1.
  int exitStatus() const { return shutDown_ ? 0 : 1; }

 private:
  void dispatch(const Json& message, Clock::time_point now);
  // The request's result; throws RequestError.
  Json answer(const std::string& method, const Json& params,
              Clock::time_point now);
  void notified(const std::string& method, const Json& params,
                Clock::time_point now);

  Json initialize(const Json& params);
  void opened(const Json& params, Clock::time_point now);
  void changed(const Json& params, Clock::time_point now);

  // Requests about a place (requests.cc).
  Json definition(const Json& params, Clock::time_point now);
  Json references(const Json& params, Clock::time_point now);
  Json hover(const Json& params, Clock::time_point now);
  Json prepareRename(const Json& params, Clock::time_point now);
  Json rename(const Json& params, Clock::time_point now);
  Json completion(const Json& params, Clock::time_point now);
  Json documentSymbols(const Json& params, Clock::time_point now);
  Json semanticTokens(const Json& params, Clock::time_point now);
  Json codeActions(const Json& params, Clock::time_point now);

  // The document a request is about, checked, with its file in the check
  // and the byte offset of the request's position (when it has one);
  // false when there is none of these.
  struct Place {
    const TaskAnalysis* analysis = nullptr;
    const RulesMap* map = nullptr;
    const AnalysedFile* file = nullptr;
    int32_t offset = 0;
  };
  bool placeOf(const Json& params, Clock::time_point now, Place* place);

  Json rangeOf(const AnalysedFile& file, WordSpan span) const;
  Json locationOf(const AnalysedFile& file, WordSpan span) const;
  std::string uriOf(const AnalysedFile& file) const;
  Json diagnosticOf(const AnalysedFile& file,
                    const Diagnostic& diagnostic) const;
  void publish();

  void send(const Json& message);
  void respond(const Json& id, const Json& result);
  void fail(const Json& id, int code, const std::string& message);
  void log(const std::string& message);

  bool initialized_ = false;
  bool shutDown_ = false;
  ColumnUnit unit_ = ColumnUnit::kUtf16;
  bool outline_ = true;  // the client takes document symbols as a tree
};

#endif  // MULTITAPE_APP_LSP_PROTOCOL_H_
