// The value-file (plist) reader on arbitrary bytes: it answers or refuses, and whatever it answers
// can be walked and described.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/storage/ValueFile.h"

namespace {

// Depth of the value tree (a lone value is 1).
int depthOf(const engine::Value& v) {
    int deepest = 0;
    if (v.getType() == engine::Value::Type::MAP) {
        for (const auto& entry : v.asValueMapRef()) {
            const int d = depthOf(entry.second);
            if (d > deepest) deepest = d;
        }
    } else if (v.getType() == engine::Value::Type::VECTOR) {
        for (const engine::Value& item : v.asValueVectorRef()) {
            const int d = depthOf(item);
            if (d > deepest) deepest = d;
        }
    }
    return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::setEcho(false), true);
    (void)quiet;
    std::string error;
    const engine::Value value = engine::readValueFile(reinterpret_cast<const char*>(data), size, error);
    if (value.isNull()) {
        if (error.empty()) __builtin_trap();  // a refusal says why
        return 0;
    }
    // The root container plus at most the stated nesting below it.
    if (depthOf(value) > engine::kMaxValueFileDepth + 1) __builtin_trap();
    volatile std::size_t described = value.getDescription().size();
    (void)described;
    return 0;
}
