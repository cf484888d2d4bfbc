// Chooses the layout (format code) and the file's extension from the
// originating bank and branch, property 3 and the extension the caller gave.
#pragma once

#include <cstdint>
#include <string>

namespace vekturo {

class BatchContext;

// Stores `name` as the file name, chooses the format code and rewrites the name
// to carry the layout's extension. VEK_NO_EXTENSION when no extension can be
// chosen; the file
// name then keeps `name`. Touches no file.
int16_t AssignFileName(BatchContext& context, const std::string& name);

// Bank 02's fixed-width layout names the file after the customer number:
// "ptmd" and its last four bytes (zero-filled to four), with the
// layout's extension. VEK_OK, or the naming status, also for any other layout,
// which keeps its name.
int16_t RenameForCustomerNumber(BatchContext& context);

}  // namespace vekturo
