#pragma once

#include <string>

namespace namespaceQZ {

// Standard alphabet, "=" padding, no line breaks. An empty input gives empty text.
std::string base64_encode(const unsigned char* bytes, unsigned int length);

// Reads characters until the end, the first "=" or the first character outside the alphabet;
// the rest is ignored and nothing is reported. A last group of two or three characters gives one
// or two bytes; a single left-over character gives nothing.
std::string base64_decode(const std::string& encoded);

}  // namespace namespaceQZ
