// The level creator table, by level index. Each group fills its entry when it is built.
#include "levels/CustomLevelLayer.h"
#include "levels/Level1/Level1.h"
#include "levels/Level2/Level2.h"
#include "levels/Level3/Level3.h"
#include "levels/Level4/Level4.h"
#include "levels/Level5/Level5.h"
#include "levels/Level6/Level6.h"

LevelCreator CustomLevelLayer::LEVEL_CREATOR_LIST[CustomLevelLayer::LEVEL_COUNT] = {
    Level1::create,
    Level2::create,
    Level3::create,
    Level4::create,
    Level5::create,
    Level6::create,
};
