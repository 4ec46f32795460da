// The mini-game table, by game index. Each game fills its entry when it is built.
#include "MiniGameLayer.h"

#include "engine/base/Log.h"

namespace {

template <int Index>
MiniGameLayer* notBuiltYet() {
    engine::log("MiniGameLayer: game %d is not built yet", Index);
    return nullptr;
}

}  // namespace

MiniGameCreator MiniGameLayer::MINI_GAME_CREATOR_LIST[MiniGameLayer::GAME_COUNT] = {
    notBuiltYet<0>,  // SuperMan::create
    notBuiltYet<1>,  // FrogJump::create
    notBuiltYet<2>,  // Classify::create
    notBuiltYet<3>,  // Mouse::create
};
