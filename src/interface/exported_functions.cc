// The exported functions that write a batch and tell of the layouts
// (read_functions.cc holds those that read one back). Each fetches the
// context, calls one operation and turns anything thrown (only running out of
// memory can throw) into a status at the boundary.
#include <exception>
#include <string>
#include <string_view>

#include "formats/layout_table.h"
#include "interface/batch_context.h"
#include "interface/status_meaning.h"
#include "vekturo.h"

namespace vekturo {
namespace {

// The project's version, which the build hands down.
constexpr const char* kVersion = VEK_VERSION;
constexpr const char* kEmpty = "";

// Status for an operation that could not complete for want of memory.
constexpr int16_t kFailed = VEK_WRITE_FAILED;

// kFailed, told in the problem record where there is memory enough for that.
int16_t OutOfMemory() {
  try {
    BatchContext::Global().Problem().Fail(kFailed, "the library ran out of memory");
  } catch (...) {
  }
  return kFailed;
}

}  // namespace
}  // namespace vekturo

using vekturo::BatchContext;

extern "C" {

VEK_API int16_t VEK_CALL VekSetProperty(int16_t property, const char* text) {
  try {
    return BatchContext::Global().SetProperty(
        property, text == nullptr ? std::string_view() : std::string_view(text));
  } catch (...) {
    return vekturo::OutOfMemory();
  }
}

VEK_API const char* VEK_CALL VekGetProperty(int16_t property) {
  try {
    return BatchContext::Global().GetProperty(property);
  } catch (...) {
    return vekturo::kEmpty;
  }
}

VEK_API int16_t VEK_CALL VekAddHeader(void) {
  try {
    return BatchContext::Global().AddHeader();
  } catch (...) {
    return vekturo::OutOfMemory();
  }
}

VEK_API int16_t VEK_CALL VekAddDetail(void) {
  try {
    return BatchContext::Global().AddDetail();
  } catch (...) {
    return vekturo::OutOfMemory();
  }
}

VEK_API int16_t VEK_CALL VekAddTrailer(void) {
  try {
    return BatchContext::Global().AddTrailer();
  } catch (...) {
    return vekturo::OutOfMemory();
  }
}

VEK_API void VEK_CALL VekResetDetailProperties(void) {
  try {
    BatchContext::Global().ResetDetail();
  } catch (...) {
  }
}

VEK_API void VEK_CALL VekResetAllProperties(void) {
  try {
    BatchContext::Discard();
  } catch (...) {
  }
}

VEK_API const char* VEK_CALL VekGetVersion(void) { return vekturo::kVersion; }

VEK_API const char* VEK_CALL VekGetLayoutInfo(int16_t row, int16_t item) {
  try {
    return vekturo::LayoutInfo(row, item);
  } catch (...) {
    return vekturo::kEmpty;
  }
}

VEK_API const char* VEK_CALL VekGetStatusText(int16_t status) {
  return vekturo::StatusMeaning(status);
}

}  // extern "C"
