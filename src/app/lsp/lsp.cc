/*
 * Runs the language server mode's loop. Each pass waits for one incoming frame or for the next
 * check's due time, hands what came to LanguageServer, runs the checks now due, then writes every
 * outgoing message in a single write. The loop ends when the server has seen "exit", when the
 * input ends, or when standard output fails.
 */
#include "app/lsp/lsp.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/lsp/input_thread.h"
#include "app/lsp/language_server.h"
#include "app/lsp/message_reader.h"
#include "files/whole_file.h"
#include "platform/byte_streams.h"

namespace {

// Sends the server's messages; false when standard output is gone.
bool sendOutgoing(LanguageServer& server) {
  // All bodies are joined so that one write sends them; an empty list writes nothing and counts as
  // sent.
  std::string bytes;
  for (const std::string& body : server.takeOutgoing()) bytes += framed(body);
  return bytes.empty() ||
         platform::writeStandardOutput(bytes.data(), bytes.size());
}

}  // namespace

int lspMode() {
  platform::startByteStreams();
  // A name loading refuses is a finding, not text on standard output.
  setRefusedNamesPrinted(false);
  startInputThread();
  LanguageServer server;
  for (;;) {
    Clock::time_point now = Clock::now();
    // The wait is capped at an hour, so the wait stays bounded even when nextDue is max because no
    // check is due; waking with nothing to do just loops.
    Clock::time_point until =
        std::min(server.nextDue(), now + std::chrono::hours(1));
    Incoming incoming;
    bool ending = false;
    if (nextIncoming(until, &incoming)) {
      switch (incoming.kind) {
        case Incoming::Kind::kMessage:
          // The time is taken again rather than using now, since the wait may have lasted until
          // `until`.
          server.receive(incoming.body, Clock::now());
          break;
        case Incoming::Kind::kBadHeader:
        case Incoming::Kind::kTooLarge:
          server.receiveBadFrame(incoming.kind == Incoming::Kind::kTooLarge);
          break;
        case Incoming::Kind::kEnd:
          ending = true;
      }
    }
    // Checks are skipped once the input has ended or "exit" came, because the loop returns right
    // after this pass.
    if (!ending && !server.ended()) server.runDue(Clock::now());
    // Sending comes before the exit test, so whatever the last message produced still goes out
    // before the status is returned.
    if (!sendOutgoing(server)) return 1;
    if (server.ended() || ending) return server.exitStatus();
  }
}
