// The engine's settings file over arbitrary file bytes: read it as a new run does, ask for values
// of every type, store one, and read the file it wrote back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

namespace {

// The first call makes the scratch folder and points the writable path at it. The entry point
// calls it before it touches the store, so the store looks there for its file.
const std::string& folder() {
    static const std::string path = [] {
        char pattern[] = "/tmp/clinic-fuzz-settings-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        std::string p = made ? std::string(made) + "/" : std::string("/tmp/");
        engine::FileUtils::getInstance()->setWritablePath(p);
        return p;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = folder() + "UserDefault.txt";
    engine::FileUtils::getInstance()->writeStringToFile(
        std::string(reinterpret_cast<const char*>(data), size), file);
    // An instance that is still alive would keep its old values, so it is dropped and the next one
    // reads the bytes just written.
    engine::UserDefault::destroyInstance();
    auto* store = engine::UserDefault::getInstance();
    std::size_t total = store->getStringForKey("a").size();
    total += static_cast<std::size_t>(store->getIntegerForKey("a", 1) + store->getBoolForKey("b"));
    total += static_cast<std::size_t>(store->getDoubleForKey("c", 0.5) + store->getFloatForKey("d", 0.25f));
    // Tab, backslash and newline are the characters a line-based text file has to escape, so this
    // value tests writing and reading together.
    store->setStringForKey("fuzz", "value\twith\\escapes\n");
    engine::UserDefault::destroyInstance();
    if (engine::UserDefault::getInstance()->getStringForKey("fuzz") != "value\twith\\escapes\n")
        __builtin_trap();
    // The instance goes before its files, and the next input then starts without either of them.
    engine::UserDefault::destroyInstance();
    ::unlink(file.c_str());
    ::unlink((file + ".damaged-1").c_str());
    return total == static_cast<std::size_t>(-1) ? 1 : 0;
}
