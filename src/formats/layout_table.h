// The one table of the layouts the library writes: a row per layout with its
// name, how a batch comes to it (the originating bank, branch, property 3 and
// the extension given), its extension, its writer, its limits and how a file
// of it is read back. File naming,
// the writer factory, the writers' limits and VekGetLayoutInfo all read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/layout_row.h"

namespace vekturo {

// Every layout, in the order VekGetLayoutInfo numbers them from 1.
const std::vector<LayoutRow>& LayoutTable();

// The row of that name; null when there is none.
const LayoutRow* FindLayout(const std::string& name);

// The layout a file name gets: first a layout chosen by `extension` (the
// file name's, in lower case; "" for none), then the one of `bank` and
// `branch` under property 3 (`own_layout` for "T"). Null when none fits.
const LayoutRow* ChooseLayout(const std::string& bank, const std::string& branch, bool own_layout,
                              const std::string& extension);

// Item `item` (VEK_LAYOUT_NAME ...) of row `row`, counted from 1; "" outside
// the table. The texts are made once and kept.
const char* LayoutInfo(int16_t row, int16_t item);

// What VEK_LAYOUT_CONDITION says of the row: "" for none.
std::string ConditionText(const LayoutRow& row);

}  // namespace vekturo
