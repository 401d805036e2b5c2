// The powers of two the error bounds in Extended rest on, each computed once:
// ldexp is a call.
#include "base/extended_complex.h"

namespace polyroots {

Extended extendedFloor() {
  static const Extended floor = scaledByPowerOfTwo(Extended(1), -16000);
  return floor;
}

Extended underflowLoss() {
  static const Extended loss = scaledByPowerOfTwo(Extended(1), -16382);
  return loss;
}

}  // namespace polyroots
