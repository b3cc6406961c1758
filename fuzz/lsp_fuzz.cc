// The language server over arbitrary input, as its standard input would
// bring it: framed by MessageReader and answered in order, with the checks
// that are due run after each message on a clock that moves 10 ms a
// message. No file URI reaches the server ("file:" becomes "untitled:"),
// so nothing is read from the disk and no directory is entered: the
// documents it checks are rules files alone, and every request about them
// (positions anywhere, edits anywhere) is answered from that check.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/lsp/language_server.h"
#include "app/lsp/message_reader.h"

namespace {

std::string withoutFileUris(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (size_t at = bytes.find("file:"); at != std::string::npos;
       at = bytes.find("file:", at)) {
    bytes.replace(at, 5, "untitled:");
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes = withoutFileUris(data, size);
  MessageReader reader;
  reader.add(bytes.data(), bytes.size());
  LanguageServer server;
  Clock::time_point now;
  for (;;) {
    std::string body;
    MessageReader::Next next = reader.next(&body);
    if (next == MessageReader::Next::kNeedMore) break;
    if (next == MessageReader::Next::kMessage) {
      server.receive(body, now);
    } else {
      server.receiveBadFrame(next == MessageReader::Next::kTooLarge);
    }
    server.runDue(now);
    server.takeOutgoing();
    if (server.ended()) return 0;
    now += std::chrono::milliseconds(10);
  }
  server.runDue(now + std::chrono::seconds(1));
  server.takeOutgoing();
  return 0;
}
