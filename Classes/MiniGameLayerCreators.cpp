// The mini-game table, by game index.
#include "MiniGameLayer.h"
#include "MiniGames/Classify/Classify.h"
#include "MiniGames/FrogJump/FrogJump.h"
#include "MiniGames/Mouse/Mouse.h"
#include "MiniGames/SuperMan/SuperMan.h"

// The position is the game index: 0 SuperMan, 1 FrogJump, 2 Classify, 3 Mouse. A larger GAME_COUNT
// would leave the added entries empty, so both must grow together.
MiniGameCreator MiniGameLayer::MINI_GAME_CREATOR_LIST[MiniGameLayer::GAME_COUNT] = {
    []() -> MiniGameLayer* { return SuperMan::create(); },
    []() -> MiniGameLayer* { return FrogJump::create(); },
    []() -> MiniGameLayer* { return Classify::create(); },
    []() -> MiniGameLayer* { return Mouse::create(); },
};
