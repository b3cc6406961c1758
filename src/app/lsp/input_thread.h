// InputThread: reads standard input on a thread of its own and hands out
// its messages (app/lsp/message_reader.h) one by one, so that the server
// can wait for the next message and for a time (a check due) at once. The
// thread lives until the input ends; the program may end before it does.
#ifndef MULTITAPE_APP_LSP_INPUT_THREAD_H_
#define MULTITAPE_APP_LSP_INPUT_THREAD_H_

#include <chrono>
#include <string>

struct Incoming {
  enum class Kind {
    kMessage,    // body holds a message
    kBadHeader,  // a header that is no header was passed over
    kTooLarge,   // a message too large was passed over
    kEnd,        // the input ended (or could not be read)
  };
  Kind kind = Kind::kEnd;
  std::string body;
};

// Starts the thread over standard input. Call once.
void startInputThread();
// The next piece of input, waiting for it until `until`; false when none
// came by then. After kEnd every call gives kEnd.
bool nextIncoming(std::chrono::steady_clock::time_point until,
                  Incoming* incoming);

#endif  // MULTITAPE_APP_LSP_INPUT_THREAD_H_
