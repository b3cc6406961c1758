// Failures: a failure is a constant message text thrown as a pointer. Only
// the program entry catches it; it prints the failure line and the prompt.
#ifndef MULTITAPE_FOUNDATION_FAILURE_H_
#define MULTITAPE_FOUNDATION_FAILURE_H_

namespace failure {

// Task loading.
inline constexpr const char kNoOptionFile[] =
    "ne mogu otkrut fail : .\\work\\option.txt";
inline constexpr const char kNoTaskFile[] =
    "ne mogu otkrut' fail ukazannuy v faile : .\\work\\option.txt";
inline constexpr const char kCannotOpen[] = "ne mogu otkrut' fail ";
inline constexpr const char kTapeStart[] = "lenta dolgna na4inat'sia s '#'";
inline constexpr const char kTapeCount[] = "ne verno ukazano koli4estvo lent";
// Rules parser.
inline constexpr const char kCommas[] = "nt vtrno koli4estvo ','";
inline constexpr const char kCopyTape[] =
    "ne verno ukazan nomer lentu s kotoroy kopiruetsia simvol";
inline constexpr const char kMoveCount[] =
    "owibka pravil perehoda v sostoyanii(CRL - ne to coli4estvo), pri analize";
// Tapes and the engine.
inline constexpr const char kLeftEnd[] = "nelzia uxodit' daleko na levo =) ";
inline constexpr const char kBadMove[] = "takogo perexoda ne suwestvuet";
inline constexpr const char kNoTransition[] = "owibka sostoyaniya";
// A run stopped by the command line's step limit.
inline constexpr const char kStepLimit[] = "sliwkom mnogo wagov";
// Result output.
inline constexpr const char kCannotWrite[] = "ne mogu zapisat' fail ";

// Raises a failure message.
[[noreturn]] inline void raise(const char* message) {
  throw message;
}

}  // namespace failure

#endif  // MULTITAPE_FOUNDATION_FAILURE_H_
