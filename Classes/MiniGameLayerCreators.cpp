// The mini-game table, by game index. Each game fills its entry when it is built.
#include "MiniGameLayer.h"
#include "MiniGames/Classify/Classify.h"
#include "MiniGames/FrogJump/FrogJump.h"
#include "MiniGames/Mouse/Mouse.h"
#include "MiniGames/SuperMan/SuperMan.h"

#include "engine/base/Log.h"

namespace {

template <int Index>
MiniGameLayer* notBuiltYet() {
    engine::log("MiniGameLayer: game %d is not built yet", Index);
    return nullptr;
}

}  // namespace

MiniGameCreator MiniGameLayer::MINI_GAME_CREATOR_LIST[MiniGameLayer::GAME_COUNT] = {
    []() -> MiniGameLayer* { return SuperMan::create(); },
    []() -> MiniGameLayer* { return FrogJump::create(); },
    []() -> MiniGameLayer* { return Classify::create(); },
    []() -> MiniGameLayer* { return Mouse::create(); },
};
