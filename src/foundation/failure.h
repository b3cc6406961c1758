// Failure messages: the constant texts the program prints when a task
// cannot be loaded or run, exactly as they stand. The machine returns them
// (parseRules, and failureMessage for a step's result); the app carries
// them in its Failure (app/print/failure.h) with what --explain says, and each
// mode prints that in one place.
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
// A tapes-file word too long to become a tape (machine/tape.h).
inline constexpr const char kTapeTooLong[] = "sliwkom dlinnaya lenta";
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

}  // namespace failure

#endif  // MULTITAPE_FOUNDATION_FAILURE_H_
