// The linear congruential generator of the random restart values.
#include "bairstow/restart_generator.h"

namespace polyroots {

namespace {

constexpr std::uint64_t kMultiplier = 0x0000015A00004E35;

}  // namespace

std::uint32_t nextDraw(RestartGenerator& generator) {
  generator.state = generator.state * kMultiplier + 1;
  // The state's low bits have short periods, the lowest merely alternating, so higher ones are
  // taken.
  return static_cast<std::uint32_t>((generator.state >> 32) & 0x7FFFFFFF);
}

double nextRestartValue(RestartGenerator& generator) {
  // Made signed before subtracting, as unsigned would wrap: remainder 1 gives -3.
  return static_cast<double>(static_cast<int>(nextDraw(generator) % 8) - 4);
}

double nextSeriesStart(RestartGenerator& generator) {
  // The largest draw, 2^31 - 1, gives exactly 4 - 2^-28.
  return static_cast<double>(nextDraw(generator)) * 0x1p-28 - 4.0;
}

}  // namespace polyroots
