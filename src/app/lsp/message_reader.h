// The framing of JSON-RPC messages on a byte stream, as the language
// server protocol has it: header lines ending in "\r\n", among them
// "Content-Length: N", an empty line, then N bytes of JSON. MessageReader
// takes the bytes as they come, in pieces of any size, and hands out each
// message's body. A header without a length, or with a length past
// kMostMessageBytes, is reported once and passed over, so a stream of
// any bytes never makes it hold more than one message.
#ifndef MULTITAPE_APP_LSP_MESSAGE_READER_H_
#define MULTITAPE_APP_LSP_MESSAGE_READER_H_

#include <cstddef>
#include <cstdint>
#include <string>

// The longest message body taken: a 10 MB file sent whole, every byte of
// it written as a JSON escape, fits.
constexpr uint64_t kMostMessageBytes = 256u << 20;
// The longest header: more without its empty line is no header.
constexpr size_t kMostHeaderBytes = 8192;

class MessageReader {
 public:
  MessageReader() = default;
  MessageReader(const MessageReader&) = delete;
  MessageReader& operator=(const MessageReader&) = delete;

  void add(const char* bytes, size_t n);

  enum class Next {
    kMessage,    // body holds the next message
    kNeedMore,   // no whole message yet
    kBadHeader,  // a header without a Content-Length that can be read,
                 // or too long; passed over
    kTooLarge,   // a length past kMostMessageBytes: its body is passed
                 // over as it comes
  };
  Next next(std::string* body);

 private:
  // Where the header's empty line ends, or npos.
  size_t headerEnd() const;
  // The Content-Length of the header [at_, end), or -1.
  int64_t contentLength(size_t end) const;
  void compact();

  std::string buffer_;
  size_t at_ = 0;          // bytes of buffer_ before it are taken
  int64_t length_ = -1;    // the body awaited, once its header is read
  uint64_t skipping_ = 0;  // body bytes of a message too large still due
};

// The bytes of a message with its header.
std::string framed(const std::string& body);

#endif  // MULTITAPE_APP_LSP_MESSAGE_READER_H_
