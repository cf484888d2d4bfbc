// The three exported functions that read a batch file back. Each calls the
// process's one reader and turns anything thrown (only running out of memory
// can throw) into a status, or "", at the boundary.
#include <string>

#include "interface/batch_file_reader.h"
#include "vekturo.h"

namespace vekturo {
namespace {

BatchFileReader& Reader() {
  static BatchFileReader reader;
  return reader;
}

// The texts VekGetReadProperty returned, one for each property number, so
// that a caller that asks for several before copying them (as one printf with
// a text of each) gets each one. The interface promises less: until the next
// read call.
constexpr int16_t kSlots = VEK_PROP_LINE + 1;
std::string& ReturnedText(int16_t property) {
  static std::string texts[kSlots + 1];
  return texts[property >= 0 && property < kSlots ? property : kSlots];
}

}  // namespace
}  // namespace vekturo

extern "C" {

VEK_API int16_t VEK_CALL VekReadFile(const char* path) {
  try {
    if (path == nullptr) path = "";
    return vekturo::Reader().Read(path);
  } catch (...) {
    return VEK_WRITE_FAILED;
  }
}

VEK_API int32_t VEK_CALL VekGetReadCount(void) { return vekturo::Reader().PaymentCount(); }

VEK_API const char* VEK_CALL VekGetReadProperty(int32_t payment, int16_t property) {
  std::string& text = vekturo::ReturnedText(property);
  try {
    vekturo::Reader().Property(payment, property, text);
  } catch (...) {
    text.clear();
  }
  return text.c_str();
}

}  // extern "C"
