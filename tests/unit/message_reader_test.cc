// MessageReader: JSON-RPC messages framed with Content-Length, taken from
// pieces of any size; a header that is none, and a length past the limit,
// are reported and passed over, and the next message is read as usual.
#include "app/lsp/message_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every result of next() for the bytes given in pieces of `piece` bytes:
// a message as its body, the rest as "<bad>", "<large>".
std::vector<std::string> readAll(const std::string& bytes, size_t piece) {
  MessageReader reader;
  std::vector<std::string> read;
  for (size_t at = 0; at < bytes.size(); at += piece) {
    reader.add(bytes.data() + at, std::min(piece, bytes.size() - at));
    for (;;) {
      std::string body;
      MessageReader::Next next = reader.next(&body);
      if (next == MessageReader::Next::kNeedMore) break;
      read.push_back(next == MessageReader::Next::kMessage     ? body
                     : next == MessageReader::Next::kBadHeader ? "<bad>"
                                                               : "<large>");
    }
  }
  return read;
}

TEST(MessageReaderTest, MessagesInPiecesOfAnySize) {
  std::string bytes = framed("{\"a\":1}") +
                      "content-length:  2 \r\nContent-Type: x\r\n\r\n{}" +
                      framed("") + framed("\r\n\r\n");
  std::vector<std::string> expected = {"{\"a\":1}", "{}", "", "\r\n\r\n"};
  for (size_t piece : {1, 2, 3, 7, 1000}) {
    EXPECT_EQ(expected, readAll(bytes, piece)) << piece;
  }
}

TEST(MessageReaderTest, WrongHeadersArePassedOver) {
  struct Row {
    std::string bytes;
    std::vector<std::string> read;
  };
  const Row rows[] = {
      {"hello\r\n\r\n" + framed("{}"), {"<bad>", "{}"}},
      {"Content-Length: -3\r\n\r\n" + framed("{}"), {"<bad>", "{}"}},
      {"Content-Length: 3x\r\n\r\n" + framed("{}"), {"<bad>", "{}"}},
      // Its body, as long as it says, takes what follows.
      {"Content-Length: 99999999999999999999999\r\n\r\n" + framed("{}"),
       {"<large>"}},
      {std::string(kMostHeaderBytes + 10, 'x'), {"<bad>"}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.read, readAll(row.bytes, 5)) << row.bytes.substr(0, 40);
  }
}

TEST(MessageReaderTest, ALengthPastTheLimitSkipsItsBodyAsItComes) {
  uint64_t length = kMostMessageBytes + 1;
  std::string bytes = "Content-Length: " + std::to_string(length) + "\r\n\r\n";
  MessageReader reader;
  reader.add(bytes.data(), bytes.size());
  std::string body;
  EXPECT_EQ(MessageReader::Next::kTooLarge, reader.next(&body));
  std::string chunk(1 << 20, '{');
  for (uint64_t sent = 0; sent < length; sent += chunk.size()) {
    size_t n =
        static_cast<size_t>(std::min<uint64_t>(chunk.size(), length - sent));
    reader.add(chunk.data(), n);
    ASSERT_EQ(MessageReader::Next::kNeedMore, reader.next(&body));
  }
  std::string next = framed("[1]");
  reader.add(next.data(), next.size());
  EXPECT_EQ(MessageReader::Next::kMessage, reader.next(&body));
  EXPECT_EQ("[1]", body);
}

}  // namespace
