/*
 * Moves standard input onto a detached reader thread. That thread splits the byte stream into
 * messages with MessageReader and queues them in the shared Shared struct under its mutex. The
 * server takes them one at a time with nextIncoming, which can also time out. The two sides signal
 * each other through two condition variables. arrived wakes the taker. taken wakes the reader when
 * the queued bytes drop below the limit. startInputThread must run before any nextIncoming call,
 * because shared is null until then.
 */
#include "app/lsp/input_thread.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "app/lsp/message_reader.h"
#include "platform/byte_streams.h"

namespace {

// What the thread hands over. It is never destroyed: the thread may still
// wait on the input while the program ends.
struct Shared {
  std::mutex mutex;
  std::condition_variable arrived;
  std::condition_variable taken;
  std::deque<Incoming> waiting;
  size_t waitingBytes = 0;
  bool ended = false;
};

// The most bytes of messages waiting to be taken: the thread reads no
// more until the server catches up.
const size_t kMostWaitingBytes = 512u << 20;

Shared* shared = nullptr;

void hand(Incoming incoming) {
  std::unique_lock<std::mutex> lock(shared->mutex);
  // Blocks the reader, not the server, until enough queued bytes have been taken.
  shared->taken.wait(lock,
                     [] { return shared->waitingBytes < kMostWaitingBytes; });
  shared->waitingBytes += incoming.body.size();
  shared->waiting.push_back(std::move(incoming));
  shared->arrived.notify_one();
}

void readInput() {
  MessageReader reader;
  // Static so the 64 KiB buffer stays off the thread's stack. Only this one thread uses it.
  static char chunk[1 << 16];
  for (;;) {
    int64_t got = platform::readStandardInput(chunk, sizeof chunk);
    if (got <= 0) break;
    reader.add(chunk, static_cast<size_t>(got));
    for (;;) {
      Incoming incoming;
      MessageReader::Next next = reader.next(&incoming.body);
      // Takes every complete message out of the chunk just added before reading more, so input
      // that is already buffered is never left waiting.
      if (next == MessageReader::Next::kNeedMore) break;
      incoming.kind =
          next == MessageReader::Next::kMessage     ? Incoming::Kind::kMessage
          : next == MessageReader::Next::kBadHeader ? Incoming::Kind::kBadHeader
                                                    : Incoming::Kind::kTooLarge;
      hand(std::move(incoming));
    }
  }
  // A default Incoming has kind kEnd. It is queued like any message, so everything read before it
  // is delivered first.
  hand(Incoming());
}

}  // namespace

void startInputThread() {
  shared = new Shared;
  std::thread(readInput).detach();
}

bool nextIncoming(std::chrono::steady_clock::time_point until,
                  Incoming* incoming) {
  std::unique_lock<std::mutex> lock(shared->mutex);
  // Once kEnd has been taken, later calls answer at once without waiting on the queue.
  if (shared->ended) {
    *incoming = Incoming();
    return true;
  }
  if (!shared->arrived.wait_until(lock, until,
                                  [] { return !shared->waiting.empty(); })) {
    return false;
  }
  *incoming = std::move(shared->waiting.front());
  shared->waiting.pop_front();
  shared->waitingBytes -= incoming->body.size();
  shared->taken.notify_one();
  // The end is recorded only when it is taken, not when it is queued, so messages queued ahead of
  // it still come out in order.
  if (incoming->kind == Incoming::Kind::kEnd) shared->ended = true;
  return true;
}
