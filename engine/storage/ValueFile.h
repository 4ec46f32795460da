#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Value.h"

namespace engine {

// Reads a property list ("<plist>" holding one <dict> or <array>; a bare <dict> or <array> also
// reads) into values: dict -> ValueMap, array -> ValueVector, string, date and data -> text,
// integer -> int (double when it does not fit), real -> double, true and false -> bool.
// A text that is not a property list gives a null value and sets `error`. Elements it does not
// know, and a dict key without a value, are skipped; nesting deeper than kMaxValueFileDepth
// stops there.
Value readValueFile(const char* data, std::size_t length, std::string& error);

constexpr int kMaxValueFileDepth = 64;

}  // namespace engine
