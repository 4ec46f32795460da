// The level table over arbitrary file bytes, filled as the first level layer fills it, then every
// reward looked up the way the tools ask for theirs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/storage/FileUtils.h"
#include "levels/CustomLevelLayer.h"

namespace {

// Building a layer fills LEVEL_INFO, so the probe answers the three overrides with the plainest
// values and adds nothing else.
class ProbeLayer : public CustomLevelLayer {
public:
    int getToolsNumber() override { return 0; }
    int getSceneIndex() override { return 0; }
    bool isLastScene() override { return false; }
};

const std::string& folder() {
    static const std::string path = [] {
        // mkdtemp writes the folder's final name over the X's, so the pattern must be a writable
        // array and not a literal. On failure it returns null and /tmp/ serves instead.
        char pattern[] = "/tmp/clinic-fuzz-levels-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        std::string p = made ? std::string(made) + "/" : std::string("/tmp/");
        engine::FileUtils::getInstance()->createDirectory(p + "Levels");
        engine::FileUtils::getInstance()->addSearchPath(p, true);
        return p;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::FileUtils::getInstance()->writeStringToFile(
        std::string(reinterpret_cast<const char*>(data), size), folder() + CustomLevelLayer::kLevelInfoFile);
    // Rows left by the previous input would otherwise mix with this one's, so the table is emptied
    // before the constructor fills it.
    CustomLevelLayer::LEVEL_INFO.clear();
    ProbeLayer* layer = new ProbeLayer();
    long total = 0;
    for (const auto& row : CustomLevelLayer::LEVEL_INFO)
        for (int k = 0; k <= 8; ++k) total += CustomLevelLayer::getToolReward(row.first, k);
    // The empty level name is asked for even when the table holds no row.
    total += CustomLevelLayer::getToolReward("", 1);
    layer->release();
    engine::AutoreleasePool::getInstance()->clear();
    return total == 0x7fffffff ? 1 : 0;
}
