// LanguageServer: the language server protocol (3.17) over the
// workspace's documents and checks: the JSON-RPC requests and
// notifications an editor sends, each answered in order, and the
// findings of each check sent as the document's diagnostics. Messages
// come and go as their JSON bodies; the framing and the streams are the
// mode's (app/lsp/lsp.h). Any body is taken: one that is no JSON, or no
// request the server knows, or whose parameters are wrong, gets an error
// response (or, for a notification, a log message) and changes nothing.
#ifndef MULTITAPE_APP_LSP_LANGUAGE_SERVER_H_
#define MULTITAPE_APP_LSP_LANGUAGE_SERVER_H_

#include <memory>
#include <string>
#include <vector>

#include "app/lsp/workspace.h"

class Protocol;

class LanguageServer {
 public:
  LanguageServer();
  ~LanguageServer();
  LanguageServer(const LanguageServer&) = delete;
  LanguageServer& operator=(const LanguageServer&) = delete;

  // One message's body, as it came.
  void receive(const std::string& body, Clock::time_point now);
  // A message whose frame was wrong (a header that is no header, or a
  // length too large) and that was passed over.
  void receiveBadFrame(bool tooLarge);
  // When a check is due; max when none is.
  Clock::time_point nextDue() const;
  // Makes the checks due by now and sends their findings.
  void runDue(Clock::time_point now);

  // The bodies of the messages to send, in order, taken.
  std::vector<std::string> takeOutgoing();
  // Whether "exit" came.
  bool ended() const;
  // The exit status: 0 once "shutdown" came, 1 before.
  int exitStatus() const;

 private:
  std::unique_ptr<Protocol> protocol_;
};

#endif  // MULTITAPE_APP_LSP_LANGUAGE_SERVER_H_
