// Tiled-map reader: any bytes must parse or be refused without a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/tiled/TMXMapInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::setEcho(false), true);
    (void)quiet;
    engine::TMXMapInfo info;
    if (engine::TMXMapInfo::parse(std::string(reinterpret_cast<const char*>(data), size), "maps/", "fuzz", info)) {
        // Walk what the layers and tilesets hold, as drawing does.
        for (const engine::TMXLayerInfo& layer : info.layers)
            for (std::uint32_t gid : layer.gids)
                if (const engine::TMXTilesetInfo* ts = info.tilesetForGid(gid)) ts->rectForGid(gid, ts->imageSize);
    }
    return 0;
}
