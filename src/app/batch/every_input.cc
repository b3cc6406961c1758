/*
 * Parses the LETTERS:N value of --inputs and numbers every combination of input words without
 * listing them. The constructor counts the inputs with saturating arithmetic. When there are at
 * most kMostInputs of them, it also fills a table of how many word combinations on the later tapes
 * reach each total length. wordsAt turns an input number into words by walking that table: first
 * it picks the total length, then each tape's length and word.
 */
#include "app/batch/every_input.h"

#include <charconv>
#include <cstring>
#include <system_error>

#include "foundation/token_reader.h"

namespace {

const uint64_t kSaturated = UINT64_MAX;

// Both helpers stop at UINT64_MAX instead of wrapping, so a huge count stays above kMostInputs.
uint64_t add(uint64_t a, uint64_t b) {
  return a > kSaturated - b ? kSaturated : a + b;
}

uint64_t multiply(uint64_t a, uint64_t b) {
  if (a == 0 || b == 0) return 0;
  return a > kSaturated / b ? kSaturated : a * b;
}

}  // namespace

bool readInputWords(const char* value, InputWords* words,
                    std::string* mistake) {
  // The split is at the last colon, so a colon may be one of the letters.
  const char* colon = std::strrchr(value, ':');
  if (colon == nullptr) {
    *mistake = "LETTERS:N, the letters, a colon and a length";
    return false;
  }
  const char* end = colon + 1 + std::strlen(colon + 1);
  uint32_t n = 0;
  std::from_chars_result read = std::from_chars(colon + 1, end, n);
  // from_chars must use every byte after the colon, so signs, spaces and trailing characters are
  // rejected, and so is an empty N.
  if (read.ec != std::errc() || read.ptr != end || colon[1] == '\0' ||
      n > 2147483647u) {
    *mistake = "LETTERS:N, N a whole number from 0 to 2147483647";
    return false;
  }
  std::string letters(value, static_cast<size_t>(colon - value));
  if (letters.empty()) {
    *mistake = "LETTERS:N with at least one letter";
    return false;
  }
  for (size_t i = 0; i < letters.size(); ++i) {
    if (TokenReader::isBlank(letters[i])) {
      *mistake = "LETTERS:N without blanks among the letters";
      return false;
    }
    // An earlier copy of the same byte makes find return a smaller index.
    if (letters.find(letters[i]) != i) {
      *mistake = "LETTERS:N with each letter once";
      return false;
    }
  }
  words->letters = letters;
  words->maxLength = static_cast<int32_t>(n);
  return true;
}

EveryInput::EveryInput(const InputWords& words, int32_t tapes)
    : words_(words), tapes_(tapes), count_(1) {
  // The words of one tape: N + 1 with one letter; with more, a sum that
  // saturates within 64 lengths.
  uint64_t perTape = static_cast<uint64_t>(words_.maxLength) + 1;
  if (words_.letters.size() > 1) {
    perTape = 0;
    for (int64_t length = 0; length <= words_.maxLength; ++length) {
      perTape = add(perTape, wordsOfLength(length));
      if (perTape == kSaturated) break;
    }
  }
  // With zero tapes, count_ stays 1: the single empty input.
  for (int32_t t = 0; t < tapes_ && count_ != kSaturated; ++t) {
    count_ = multiply(count_, perTape);
  }
  // One tape needs no table, since the last tape's combinations are wordsOfLength. perTape is at
  // least 1, so each table entry is at most count_ and the sums below stay within kMostInputs.
  if (count_ > kMostInputs || tapes_ < 2) return;
  // From the last tape but one to the first, each from the one after it.
  int64_t n = words_.maxLength;
  combinations_.resize(static_cast<size_t>(tapes_ - 1));
  // With letters "ab", N 2 and two tapes, the last tape has 1, 2 and 4 words of lengths 0 to 2.
  // combinations_[0] becomes 1, 4, 12, 16, 16 for sums 0 to 4, adding up to 49 = 7 * 7.
  for (int32_t t = tapes_ - 2; t >= 0; --t) {
    std::vector<uint64_t>& sums = combinations_[static_cast<size_t>(t)];
    sums.assign(static_cast<size_t>((tapes_ - t) * n + 1), 0);
    for (int64_t s = 0; s < static_cast<int64_t>(sums.size()); ++s) {
      for (int64_t length = 0; length <= n && length <= s; ++length) {
        sums[static_cast<size_t>(s)] +=
            wordsOfLength(length) * combinations(t + 1, s - length);
      }
    }
  }
}

uint64_t EveryInput::wordsOfLength(int64_t length) const {
  if (length < 0 || length > words_.maxLength) return 0;
  uint64_t base = words_.letters.size();
  if (base == 1) return 1;
  uint64_t count = 1;
  for (int64_t i = 0; i < length && count != kSaturated; ++i) {
    count = multiply(count, base);
  }
  return count;
}

uint64_t EveryInput::combinations(int32_t tape, int64_t sum) const {
  // Past the last tape only the empty rest, of sum 0, remains.
  if (tape == tapes_) return sum == 0 ? 1 : 0;
  if (tape == tapes_ - 1) return wordsOfLength(sum);
  const std::vector<uint64_t>& sums = combinations_[static_cast<size_t>(tape)];
  return sum < static_cast<int64_t>(sums.size())
             ? sums[static_cast<size_t>(sum)]
             : 0;
}

std::string EveryInput::word(int64_t length, uint64_t i) const {
  std::string text(static_cast<size_t>(length) + 1, '#');
  uint64_t base = words_.letters.size();
  // The number i is written in base letters.size(), with its last digit at the word's end; with
  // "ab", length 2 and i 2 this gives "#ba".
  for (int64_t j = length; j >= 1; --j) {
    text[static_cast<size_t>(j)] =
        words_.letters[static_cast<size_t>(i % base)];
    i /= base;
  }
  return text;
}

std::vector<std::string> EveryInput::wordsAt(uint64_t i) const {
  int64_t sum = 0;
  // Skips whole groups of smaller total length. In the two-tape example, i 5 passes sum 0 (1
  // input) and sum 1 (4 inputs), leaving i 0 at sum 2.
  while (i >= combinations(0, sum)) {
    i -= combinations(0, sum);
    ++sum;
  }
  std::vector<std::string> words;
  for (int32_t t = 0; t < tapes_; ++t) {
    for (int64_t length = 0; length <= sum; ++length) {
      uint64_t rest = combinations(t + 1, sum - length);
      // block is how many inputs give this tape a word of this length; within it, i / rest picks
      // the word and i % rest what follows. In the example, tape 1 takes "#" and tape 2 takes
      // "#aa".
      uint64_t block = wordsOfLength(length) * rest;
      if (i < block) {
        words.push_back(word(length, i / rest));
        i %= rest;
        sum -= length;
        break;
      }
      i -= block;
    }
  }
  return words;
}
