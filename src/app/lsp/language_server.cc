/*
 * Implements the language server's JSON-RPC layer. LanguageServer is a thin front over Protocol.
 * receive parses a body and dispatch splits it into requests (with an id), which answer routes to
 * handlers and which always get a result or an error, and notifications, which notified handles
 * without a reply. Each outgoing message is queued as text in outgoing until takeOutgoing drains
 * it. After every received message and every runDue, publish sends the diagnostics of the analyses
 * the workspace has finished. initialized_ and shutDown_ gate which methods are accepted, and
 * ended marks the exit notification.
 */
#include "app/lsp/language_server.h"

#include <new>
#include <utility>

#include "app/lsp/file_uri.h"
#include "app/lsp/protocol.h"

namespace {

// The JSON text of a message; bytes from the user's files that are no
// UTF-8 become U+FFFD.
std::string textOf(const Json& message) {
  // Compact output with no indentation. Invalid UTF-8 is replaced instead of making the dump
  // throw.
  return message.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Position positionOf(const Json& position) {
  Position p;
  p.line = position.at("line").get<int64_t>();
  // The LSP "character" field. It counts in the unit agreed at initialize, which replace and
  // positionOf are given.
  p.column = position.at("character").get<int64_t>();
  return p;
}

}  // namespace

LanguageServer::LanguageServer() : protocol_(new Protocol) {}
// Defaulted here, after protocol.h, so that Protocol is a complete type where it is destroyed.
LanguageServer::~LanguageServer() = default;

void LanguageServer::receive(const std::string& body, Clock::time_point now) {
  protocol_->receive(body, now);
}

void LanguageServer::receiveBadFrame(bool tooLarge) {
  protocol_->receiveBadFrame(tooLarge);
}

Clock::time_point LanguageServer::nextDue() const {
  return protocol_->workspace.nextDue();
}

void LanguageServer::runDue(Clock::time_point now) {
  protocol_->runDue(now);
}

std::vector<std::string> LanguageServer::takeOutgoing() {
  std::vector<std::string> taken;
  // The swap leaves outgoing empty, so each message is handed out once.
  taken.swap(protocol_->outgoing);
  return taken;
}

bool LanguageServer::ended() const {
  return protocol_->ended;
}

int LanguageServer::exitStatus() const {
  return protocol_->exitStatus();
}

void Protocol::send(const Json& message) {
  outgoing.push_back(textOf(message));
}

void Protocol::respond(const Json& id, const Json& result) {
  send(Json{{"jsonrpc", "2.0"}, {"id", id}, {"result", result}});
}

void Protocol::fail(const Json& id, int code, const std::string& message) {
  send(Json{{"jsonrpc", "2.0"},
            {"id", id},
            {"error", {{"code", code}, {"message", message}}}});
}

void Protocol::log(const std::string& message) {
  send(Json{{"jsonrpc", "2.0"},
            {"method", "window/logMessage"},
            {"params", {{"type", 1}, {"message", "multitape: " + message}}}});
}

void Protocol::receiveBadFrame(bool tooLarge) {
  // A bad frame has no body to read an id from, so it can only be logged, not answered.
  log(tooLarge ? "a message longer than 256 MiB was passed over"
               : "bytes that are no message header were passed over (a "
                 "header is lines ending in CR LF, among them "
                 "Content-Length: N, then an empty line)");
}

void Protocol::receive(const std::string& body, Clock::time_point now) {
  // With exceptions off, bad JSON gives a discarded value instead of a throw. The error then goes
  // out with a null id, because no id could be read.
  Json message = Json::parse(body, nullptr, false);
  if (message.is_discarded()) {
    fail(nullptr, kParseError, "the message is no JSON");
    return;
  }
  try {
    // dispatch rethrows bad_alloc so that it ends up here. publish still runs after the message is
    // dropped.
    dispatch(message, now);
  } catch (const std::bad_alloc&) {
    log("out of memory: the message was dropped");
  }
  publish();
}

void Protocol::dispatch(const Json& message, Clock::time_point now) {
  bool hasId = message.is_object() && message.contains("id");
  Json id = hasId ? message["id"] : Json();
  // An id that is neither an integer nor a string becomes null, and the message is then rejected.
  // For example, {"id": 1.5, "method": "x"} is answered with kInvalidRequest and id null.
  if (hasId && !id.is_number_integer() && !id.is_string()) id = nullptr;
  if (!message.is_object() || !message.contains("method") ||
      !message["method"].is_string() || (hasId && id.is_null())) {
    fail(id, kInvalidRequest,
         "a request is an object with \"method\" (a string) and, to be "
         "answered, \"id\" (a number or a string)");
    return;
  }
  const std::string& method = message["method"].get_ref<const std::string&>();
  // A missing params becomes an empty object, so handlers that look up a field raise
  // Json::exception, which is reported as wrong parameters.
  Json params = message.contains("params") ? message["params"] : Json::object();
  // A notification never gets a response, so its errors can only be logged.
  if (!hasId) {
    try {
      notified(method, params, now);
    } catch (const Json::exception& e) {
      log(method + ": wrong parameters: " + e.what());
    } catch (const std::bad_alloc&) {
      // bad_alloc is passed on so it is not reported as an ordinary exception; receive logs it.
      throw;
    } catch (const std::exception& e) {
      log(method + ": " + e.what());
    }
    return;
  }
  try {
    // Every request with a valid id gets exactly one reply: a result, or an error from one of the
    // handlers below.
    respond(id, answer(method, params, now));
  } catch (const RequestError& error) {
    fail(id, error.code, error.message);
  } catch (const Json::exception& e) {
    fail(id, kInvalidParams, method + ": wrong parameters: " + e.what());
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    fail(id, kInternalError, method + ": " + e.what());
  }
}

Json Protocol::answer(const std::string& method, const Json& params,
                      Clock::time_point now) {
  // Checked before initialized_ so that initialize can come first. A second initialize is rejected
  // inside initialize itself.
  if (method == "initialize") return initialize(params);
  if (!initialized_) {
    throw RequestError{kServerNotInitialized, "initialize comes first"};
  }
  if (shutDown_) {
    throw RequestError{kInvalidRequest, "the server is shutting down"};
  }
  // After shutdown, every later request, including another shutdown, is rejected by the check
  // above. Only exit is still handled.
  if (method == "shutdown") {
    shutDown_ = true;
    return nullptr;
  }
  using Handler = Json (Protocol::*)(const Json&, Clock::time_point);
  // A fixed table of member-function pointers, searched in order. A new request needs one entry
  // here and a matching capability in initialize.
  static const std::pair<const char*, Handler> kRequests[] = {
      {"textDocument/definition", &Protocol::definition},
      {"textDocument/references", &Protocol::references},
      {"textDocument/hover", &Protocol::hover},
      {"textDocument/prepareRename", &Protocol::prepareRename},
      {"textDocument/rename", &Protocol::rename},
      {"textDocument/completion", &Protocol::completion},
      {"textDocument/documentSymbol", &Protocol::documentSymbols},
      {"textDocument/semanticTokens/full", &Protocol::semanticTokens},
      {"textDocument/codeAction", &Protocol::codeActions},
  };
  for (const auto& request : kRequests) {
    if (method == request.first) return (this->*request.second)(params, now);
  }
  throw RequestError{kMethodNotFound, "no such request: " + method};
}

void Protocol::notified(const std::string& method, const Json& params,
                        Clock::time_point now) {
  // exit is obeyed at any time, even before initialize.
  if (method == "exit") {
    ended = true;
    return;
  }
  // Document notifications before initialize or after shutdown are ignored without a log message.
  if (!initialized_ || shutDown_) return;
  if (method == "textDocument/didOpen") {
    opened(params, now);
  } else if (method == "textDocument/didChange") {
    changed(params, now);
  } else if (method == "textDocument/didClose") {
    workspace.close(params.at("textDocument").at("uri").get<std::string>(),
                    now);
  }
}

Json Protocol::initialize(const Json& params) {
  if (initialized_) {
    throw RequestError{kInvalidRequest, "initialize comes only once"};
  }
  initialized_ = true;
  const Json* capabilities =
      params.is_object() && params.contains("capabilities")
          ? &params["capabilities"]
          : nullptr;
  if (capabilities != nullptr && capabilities->is_object()) {
    // Columns are in UTF-16 unless the client lists "utf-8" among its position encodings.
    Json encodings = capabilities->value(
        Json::json_pointer("/general/positionEncodings"), Json::array());
    if (encodings.is_array()) {
      for (const Json& encoding : encodings) {
        if (encoding == "utf-8") unit_ = ColumnUnit::kUtf8;
      }
    }
    // Records whether the client accepts nested document symbols. It stays false when the
    // capability is absent.
    outline_ = capabilities->value(
        Json::json_pointer(
            "/textDocument/documentSymbol/hierarchicalDocumentSymbolSupport"),
        false);
  }
  Json legend = semanticLegend();
  // "change" 2 is the protocol's incremental sync, which is why changed must handle range edits.
  return Json{
      {"capabilities",
       {{"positionEncoding", unit_ == ColumnUnit::kUtf8 ? "utf-8" : "utf-16"},
        {"textDocumentSync", {{"openClose", true}, {"change", 2}}},
        {"definitionProvider", true},
        {"referencesProvider", true},
        {"hoverProvider", true},
        {"renameProvider", {{"prepareProvider", true}}},
        {"completionProvider", Json::object()},
        {"documentSymbolProvider", true},
        {"semanticTokensProvider", {{"legend", legend}, {"full", true}}},
        {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}}}},
      {"serverInfo", {{"name", "multitape"}}}};
}

void Protocol::opened(const Json& params, Clock::time_point now) {
  const Json& document = params.at("textDocument");
  // languageId and version are optional here and default to an empty string and 0.
  workspace.open(document.at("uri").get<std::string>(),
                 document.value("languageId", std::string()),
                 document.at("text").get<std::string>(),
                 document.value("version", int64_t{0}), now);
}

void Protocol::changed(const Json& params, Clock::time_point now) {
  const Json& named = params.at("textDocument");
  std::string uri = named.at("uri").get<std::string>();
  Document* document = workspace.find(uri);
  if (document == nullptr) {
    log("a change to a document that is not open: " + uri);
    return;
  }
  // Changes are applied in the order sent, each to the text left by the ones before. A change
  // without a range replaces the whole text but keeps the version until the update below.
  for (const Json& change : params.at("contentChanges")) {
    const std::string& text = change.at("text").get_ref<const std::string&>();
    if (change.contains("range")) {
      const Json& range = change["range"];
      document->replace(positionOf(range.at("start")),
                        positionOf(range.at("end")), text, unit_);
    } else {
      document->setText(text, document->version());
    }
  }
  // If the notification gives no version, the document keeps the one it had.
  document->setVersion(named.value("version", document->version()));
  // The workspace is told once, after all of the changes in this notification.
  workspace.changed(uri, now);
}

void Protocol::runDue(Clock::time_point now) {
  try {
    workspace.runDue(now);
  } catch (const std::bad_alloc&) {
    log("out of memory while checking");
  }
  publish();
}

std::string Protocol::uriOf(const AnalysedFile& file) const {
  // An open document keeps the editor's own URI spelling so diagnostics reach the buffer the
  // editor has. Other files get a URI built from their path.
  if (file.document != nullptr) return file.document->uri();
  return uriOfPath(file.path);
}

Json Protocol::rangeOf(const AnalysedFile& file, WordSpan span) const {
  const char* bytes = file.bytes.data();
  size_t size = static_cast<size_t>(file.bytes.length());
  auto at = [&](int32_t offset) {
    // Span byte offsets become line and column in the agreed unit, measured against the analysed
    // bytes and their own line index.
    Position p =
        file.lines.positionOf(bytes, size, static_cast<size_t>(offset), unit_);
    return Json{{"line", p.line}, {"character", p.column}};
  };
  return Json{{"start", at(span.begin)}, {"end", at(span.end)}};
}

Json Protocol::locationOf(const AnalysedFile& file, WordSpan span) const {
  return Json{{"uri", uriOf(file)}, {"range", rangeOf(file, span)}};
}

Json Protocol::diagnosticOf(const AnalysedFile& file,
                            const Diagnostic& diagnostic) const {
  return Json{{"range", rangeOf(file, diagnostic.about)},
              {"severity", static_cast<int>(diagnostic.severity)},
              {"source", "multitape"},
              {"message", diagnostic.message}};
}

// Sends one publishDiagnostics for each analysed file that has diagnostics or is open in the
// editor. An open file with none gets an empty list, which clears what was shown before. The URIs
// sent are passed to notePublished, and the URIs the workspace reports as cleared are each sent an
// empty list.
void Protocol::publish() {
  for (const TaskAnalysis* analysis : workspace.takeMade()) {
    std::set<std::string> shown;
    for (size_t i = 0; i < analysis->files().size(); ++i) {
      const AnalysedFile& file = analysis->files()[i];
      // A file with neither a path nor an open document has no URI to publish under.
      if (file.path.empty() && file.document == nullptr) continue;
      Json diagnostics = Json::array();
      for (const Diagnostic& diagnostic : analysis->diagnostics()) {
        if (diagnostic.file == i) {
          diagnostics.push_back(diagnosticOf(file, diagnostic));
        }
      }
      if (diagnostics.empty() && file.document == nullptr) continue;
      Json params{{"uri", uriOf(file)}, {"diagnostics", diagnostics}};
      // The version is sent only for open documents, because the diagnostics belong to that edit
      // of the editor's text.
      if (file.document != nullptr) params["version"] = file.version;
      send(Json{{"jsonrpc", "2.0"},
                {"method", "textDocument/publishDiagnostics"},
                {"params", params}});
      shown.insert(uriOf(file));
    }
    workspace.notePublished(analysis, shown);
  }
  for (const std::string& uri : workspace.takeCleared()) {
    send(Json{{"jsonrpc", "2.0"},
              {"method", "textDocument/publishDiagnostics"},
              {"params", {{"uri", uri}, {"diagnostics", Json::array()}}}});
  }
}
