// Chooses the layout, once for the batch, and the file's extension from the
// originating bank and branch, property 3 and the extension the caller gave.
#pragma once

#include <cstdint>
#include <string>

namespace vekturo {

class BatchContext;

// Stores `name` as the file name, chooses the layout (its row is what the
// writer factory, properties 30-33 and the customer number's naming use) and
// rewrites the name to carry the layout's extension. Where no layout fits, the
// one chosen before stays. VEK_NO_EXTENSION when no extension can be chosen;
// the file name then keeps `name`. Touches no file.
int16_t AssignFileName(BatchContext& context, const std::string& name);

// A layout whose row has a customer number prefix (bank 02's fixed-width
// layout: "ptmd") names the file after the customer number: the prefix and
// the number's last four bytes (zero-filled to four), with the layout's
// extension. VEK_OK, or the naming status, also for any other layout,
// which keeps its name.
int16_t RenameForCustomerNumber(BatchContext& context);

}  // namespace vekturo
