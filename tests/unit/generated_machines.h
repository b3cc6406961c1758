// Machines made up from a seed, for the tests that must hold for any
// machine: a few states, one to three tapes, the symbols #, ^, a and b,
// rules with any read sets, writes and moves (now and then a move off the
// left end or a letter that is no move) and next states (now and then one
// without rules, where the machine halts). They halt, fail, or run on;
// their tapes grow.
#ifndef MULTITAPE_TESTS_UNIT_GENERATED_MACHINES_H_
#define MULTITAPE_TESTS_UNIT_GENERATED_MACHINES_H_

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "unit_support.h"

namespace unit {

struct GeneratedMachine {
  std::vector<std::string> inputs;  // the input tapes' words
  int32_t workTapes = 1;
  std::string rules;
};

inline GeneratedMachine generateMachine(uint32_t seed) {
  std::mt19937 random(seed);
  auto below = [&](int n) { return static_cast<int>(random() % n); };
  GeneratedMachine machine;
  int tapes = 1 + below(3);
  machine.workTapes = 1 + below(tapes);
  for (int i = machine.workTapes; i < tapes; ++i) {
    std::string word = "#";
    for (int n = below(6); n > 0; --n) word += "ab"[below(2)];
    machine.inputs.push_back(word);
  }
  const char kSymbols[] = "#^ab";
  int states = 2 + below(4);
  for (int s = 0; s < states; ++s) {
    // A few rules, and mostly a last one that accepts everything, so that
    // most runs go on for a while.
    int rules = 1 + below(3);
    bool catchAll = below(4) != 0;
    for (int r = 0; r < rules + (catchAll ? 1 : 0); ++r) {
      std::string rule = "q" + std::to_string(s) + " ";
      std::string moves;
      // The start state's first rule leaves the left ends, as most
      // machines begin.
      bool start = s == 0 && r == 0;
      for (int t = 0; t < tapes; ++t) {
        if (t > 0) rule += ",";
        char symbol = start                        ? '#'
                      : r < rules && below(3) != 0 ? kSymbols[below(4)]
                                                   : '\0';
        rule += symbol != '\0' ? std::string(1, symbol) : "{#^ab}";
        // Left of the left end only now and then.
        if (below(60) == 0) {
          moves += 'X';
        } else if (start) {
          moves += 'R';
        } else if (symbol == '#') {
          moves += "RRC"[below(3)];
        } else {
          moves += "LLRRRC"[below(6)];
        }
      }
      rule += " -> ";
      for (int w = 0; w < machine.workTapes; ++w) {
        if (w > 0) rule += ",";
        if (below(3) == 0) {
          rule += "\\" + std::to_string(below(tapes));
        } else {
          rule += "^ab"[below(3)];
        }
      }
      rule += " " + moves;
      rule += below(12) == 0 ? std::string(" halt")
                             : " q" + std::to_string(below(states));
      machine.rules += rule + "\n";
    }
  }
  return machine;
}

inline void loadGenerated(LoadedMachine& loaded,
                          const GeneratedMachine& machine) {
  loadMachine(loaded, machine.inputs, machine.workTapes, machine.rules);
}

// The steps a generated machine takes before it halts or fails, up to the
// limit.
inline int64_t stepsOf(const GeneratedMachine& machine, int64_t limit) {
  LoadedMachine loaded;
  loadGenerated(loaded, machine);
  runToEnd(loaded.table, loaded.run, limit);
  return loaded.run.steps;
}

// The seeds of `count` generated machines, most of which take at least
// `steps` steps (one in five is taken whatever it does, so that runs that
// end at once are among them too).
inline std::vector<uint32_t> seedsOfRunningMachines(int count, int64_t steps) {
  std::vector<uint32_t> seeds;
  for (uint32_t seed = 0; static_cast<int>(seeds.size()) < count; ++seed) {
    if (seed % 5 == 0 || stepsOf(generateMachine(seed), steps) >= steps) {
      seeds.push_back(seed);
    }
  }
  return seeds;
}

// A configuration of a run as a text: steps, state, every tape's cells
// and head, so that two runs compare in one expectation.
inline std::string configurationOf(const RunState& run) {
  std::string text = "step " + std::to_string(run.steps) + " state " +
                     (run.stateName != nullptr ? str(*run.stateName) : "-") +
                     " group " + std::to_string(run.groupIndex) + " symbols " +
                     str(run.symbols);
  for (int32_t i = 0; i < run.tapes.count(); ++i) {
    text += " | " + str(run.tapes[i]->cells) + " @" +
            std::to_string(run.tapes[i]->head);
  }
  return text;
}

}  // namespace unit

#endif  // MULTITAPE_TESTS_UNIT_GENERATED_MACHINES_H_
