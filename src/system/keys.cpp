/*
 * Maps an Alt+letter key code back to its letter by trying A to Z.
 */
#include "system/keys.h"

namespace xot {

char letterOfAltCode(uint16_t keyCode) {
  if ((keyCode & 0xFF) != 0) return 0;
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (altLetterCode(c) == keyCode) return c;
  }
  return 0;
}

}  // namespace xot
