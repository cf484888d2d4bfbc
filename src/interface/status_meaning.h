// The short English meaning of each status, as VekGetStatusText returns it.
#pragma once

#include <cstdint>

namespace vekturo {

// The meaning of a status, e.g. "account number too short"; "" for a number
// that is no status. The text is a constant: it never changes or moves.
const char* StatusMeaning(int16_t status);

}  // namespace vekturo
