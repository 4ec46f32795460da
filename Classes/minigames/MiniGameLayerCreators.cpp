// The mini-game table, by game index.
#include "minigames/MiniGameLayer.h"
#include "minigames/Classify/Classify.h"
#include "minigames/FrogJump/FrogJump.h"
#include "minigames/Mouse/Mouse.h"
#include "minigames/SuperMan/SuperMan.h"

// An entry's position is the game index used by getGameLayer, the best-score keys and the
// chooser's buttons; reordering entries would pair games with other games' scores and buttons.
MiniGameCreator MiniGameLayer::MINI_GAME_CREATOR_LIST[MiniGameLayer::GAME_COUNT] = {
    []() -> MiniGameLayer* { return SuperMan::create(); },
    []() -> MiniGameLayer* { return FrogJump::create(); },
    []() -> MiniGameLayer* { return Classify::create(); },
    []() -> MiniGameLayer* { return Mouse::create(); },
};
