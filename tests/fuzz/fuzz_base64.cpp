// Base64 decoding of arbitrary text; what decodes must encode back to the valid prefix read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "libs/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string decoded = namespaceQZ::base64_decode(text);
    std::string again = namespaceQZ::base64_encode(reinterpret_cast<const unsigned char*>(decoded.data()),
                                                   static_cast<unsigned>(decoded.size()));
    if (namespaceQZ::base64_decode(again) != decoded) std::abort();
    return 0;
}
