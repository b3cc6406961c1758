// write_floor STEPS BYTES: writes BYTES bytes to standard output STEPS
// times, one write call each, and does nothing else. Run in the terminal
// emulator like the program, it shows what one write per step costs there
// whatever is written: the fastest any step view could go.
#include <unistd.h>

#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  long steps = std::atol(argv[1]);
  size_t bytes = static_cast<size_t>(std::atol(argv[2]));
  std::vector<char> view(bytes, 'x');
  if (bytes > 0) view[0] = '\r';
  for (long i = 0; i < steps; ++i) {
    if (write(1, view.data(), bytes) < 0) return 1;
  }
  return 0;
}
