// The XML store's save path: keys and values taken from the input are set, the store is opened
// afresh, and every key must read back what was last set for it.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <string>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "libs/qel_extends/QZUserDefault.h"

using namespaceQZ::QZUserDefault;

namespace {

// Runs once per process, through the static in the entry point, and gives the store a folder of
// its own. The pattern is an array because mkdtemp fills in the X's in place.
void useScratchFolder() {
    char pattern[] = "/tmp/clinic-fuzz-qzxml-save-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    engine::FileUtils::getInstance()->setWritablePath(made ? std::string(made) + "/" : std::string("/tmp/"));
}

// Keys and values are C texts in the store's interface: no NUL inside.
std::string text(FuzzedDataProvider& input, std::size_t longest) {
    // The longest argument is an upper bound: the text may be shorter, even empty, so empty keys
    // and values reach the store as well.
    std::string s = input.ConsumeRandomLengthString(longest);
    for (char& c : s)
        if (c == '\0') c = '_';
    return s;
}

[[noreturn]] void mismatch(const std::string& key, const std::string& set, const std::string& read) {
    std::fprintf(stderr, "key \"%s\": set \"%s\", read back \"%s\"\n", key.c_str(), set.c_str(), read.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (engine::Log::setEcho(false), useScratchFolder(), true);
    (void)ready;
    // The store outlives a single call of the entry point, so it is reset and its instance dropped
    // before the first key is set. Otherwise keys from an earlier input could decide the result of
    // this one.
    QZUserDefault::reset();
    QZUserDefault::destroy();
    FuzzedDataProvider input(data, size);
    std::map<std::string, std::string> strings;
    std::map<std::string, int> ints;
    std::map<std::string, bool> bools;
    // At most six values are set per input. A step that begins on the last bytes still completes,
    // because the provider hands out empty texts and lowest values once its data is used up.
    for (int i = 0; i < 6 && input.remaining_bytes() > 0; ++i) {
        QZUserDefault* store = QZUserDefault::getInstance();
        if (!store) std::abort();
        const std::string key = text(input, 24);
        // The key leaves all three maps first, so it ends up in just one. If "k" is set to a text
        // and then to 5, only ints expects it, as the later type replaces the earlier.
        strings.erase(key), ints.erase(key), bools.erase(key);
        switch (input.ConsumeIntegralInRange(0, 2)) {
        case 0: {
            const std::string value = text(input, 48);
            store->setStringForKey(key.c_str(), value);
            strings[key] = value;
            break;
        }
        case 1: {
            const int value = input.ConsumeIntegral<int>();
            store->setIntegerForKey(key.c_str(), value);
            ints[key] = value;
            break;
        }
        default: {
            const bool value = input.ConsumeBool();
            store->setBoolForKey(key.c_str(), value);
            bools[key] = value;
            break;
        }
        }
    }
    // Dropping the instance makes the next getInstance() build a new one, so the checks below
    // compare what was saved and not what was still in memory.
    QZUserDefault::destroy();
    QZUserDefault* store = QZUserDefault::getInstance();
    if (!store) std::abort();
    for (const auto& e : strings) {
        // An element with empty content reads as the default.
        const std::string read = store->getStringForKey(e.first.c_str(), e.second.empty() ? "default" : "");
        if (read != (e.second.empty() ? "default" : e.second)) mismatch(e.first, e.second, read);
    }
    for (const auto& e : ints) {
        // The default differs from the expected number, so a lost key can't pass by luck: 5 is
        // asked for with default 7, and 7 with default 8.
        const int read = store->getIntegerForKey(e.first.c_str(), e.second == 7 ? 8 : 7);
        if (read != e.second) mismatch(e.first, std::to_string(e.second), std::to_string(read));
    }
    for (const auto& e : bools) {
        // The opposite value as default shows up a missing key in the same way.
        const bool read = store->getBoolForKey(e.first.c_str(), !e.second);
        if (read != e.second) mismatch(e.first, e.second ? "true" : "false", read ? "true" : "false");
    }
    QZUserDefault::destroy();
    return 0;
}
