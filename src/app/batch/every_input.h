// EveryInput: the inputs of --inputs LETTERS:N, in place of a cases file.
// On each input tape every word over LETTERS of 0 to N letters, each
// beginning with '#', in every combination over the input tapes. The order:
// by the sum of the words' lengths (shorter first), then by the word of
// input tape 1, then of tape 2, and so on, a word before another when it is
// shorter or, as long, when its first different letter comes first in
// LETTERS. With LETTERS "ab" and N 2 on one tape: #, #a, #b, #aa, #ab, #ba,
// #bb. An input is found from its number alone, so the inputs are never
// all held at once.
#ifndef MULTITAPE_APP_BATCH_EVERY_INPUT_H_
#define MULTITAPE_APP_BATCH_EVERY_INPUT_H_

#include <cstdint>
#include <string>
#include <vector>

// The most inputs a batch runs; more is a usage mistake.
const uint64_t kMostInputs = 10000000;

// LETTERS and N of --inputs LETTERS:N.
struct InputWords {
  std::string letters;  // distinct bytes, none of them a blank
  int32_t maxLength = 0;
};

// Reads LETTERS:N (split at the last ':'; N plain decimal digits from 0 to
// 2147483647). Returns false when the value is not of that form, LETTERS is
// empty, holds a blank or a letter twice, and puts what was expected into
// *expected ("LETTERS:N with each letter once").
bool readInputWords(const char* value, InputWords* words,
                    std::string* expected);

class EveryInput {
 public:
  EveryInput(const InputWords& words, int32_t tapes);
  EveryInput(const EveryInput&) = delete;
  EveryInput& operator=(const EveryInput&) = delete;

  // How many inputs there are; UINT64_MAX when that does not fit.
  uint64_t count() const { return count_; }
  // The input words of input number i, from 0; i < count() <= kMostInputs.
  std::vector<std::string> wordsAt(uint64_t i) const;

 private:
  // The words of `length` letters; saturated at UINT64_MAX.
  uint64_t wordsOfLength(int64_t length) const;
  // The inputs on tapes `tape` .. last whose lengths add up to `sum`.
  uint64_t combinations(int32_t tape, int64_t sum) const;
  std::string word(int64_t length, uint64_t i) const;

  InputWords words_;
  int32_t tapes_;
  uint64_t count_;
  // combinations_[t][s] for the tapes t .. last but one (the last tape's
  // are wordsOfLength); filled only when count_ <= kMostInputs.
  std::vector<std::vector<uint64_t>> combinations_;
};

#endif  // MULTITAPE_APP_BATCH_EVERY_INPUT_H_
