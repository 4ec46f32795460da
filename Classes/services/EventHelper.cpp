#include "services/EventHelper.h"

#include <string>

#include "engine/base/Log.h"
#include "services/Analytics.h"

namespace {

const char* const LEVEL_NAMES[] = {"chestsurgery",   "heart transplant surgery", "knee surgery 2",
                                   "dental surgery", "bloodtesting",             "injection "};
const char* const LEVEL_LABELS[] = {"vantor1.0_core_chestsurgery",   "vantor1.0_core_hearttransplant",
                                    "vantor1.0_core_kneesurgery2",   "vantor1.0_core_dentalsurgery",
                                    "vantor1.0_core_bloodtesting",   "vantor1.0_core_injection"};
const char* const MINIGAME_NAMES[] = {"minigame-superman", "minigame-frogJump", "minigame-sorting",
                                      "minigame-hitmice"};
const char* const MINIGAME_LABELS[] = {"vantor1.0_minigame-superman", "vantor1.0_minigame-frogJump",
                                       "vantor1.0_minigame-sorting", "vantor1.0_minigame-hitmice"};

bool isLevel(int index) { return index >= 0 && index < 6; }
bool isMinigame(int index) { return index >= 0 && index < 4; }

}  // namespace

void EventHelper::sendEvent(EventType type, int index) {
    std::string category, action, label;
    long value = 0;
    auto level = [&](const char* act) {
        if (!isLevel(index)) return;
        category = LEVEL_NAMES[index];
        action = act;
        label = LEVEL_LABELS[index];
    };
    auto minigame = [&](const char* act) {
        if (!isMinigame(index)) return;
        category = MINIGAME_NAMES[index];
        action = act;
        label = MINIGAME_LABELS[index];
    };
    switch (type) {
        case EVENT_LEVEL_ENTRY: level("entry"); break;
        case EVENT_MINIGAME_ENTRY: minigame("entry"); break;
        case EVENT_HOME: category = action = "home"; label = "vantor1.0_home"; break;
        case EVENT_STORY: category = action = "story"; label = "vantor1.0_noncore_story"; break;
        case EVENT_MAP: category = action = "map"; label = "vantor1.0_map"; break;
        case EVENT_LEVEL_EXIT: level("exit"); break;
        case EVENT_MINIGAME_EXIT: minigame("exit"); break;
        case EVENT_MINIGAME_RESTART: minigame("restart"); break;
        case EVENT_LEVEL_SKIP: level("skip"); break;
        case EVENT_LEVEL_FINISH:
            category = action = label = "vantor1.0_levelfinish";
            value = static_cast<long>(index) + 1;
            break;
    }
    if (label.empty()) return;
    engine::log("category: %s action: %s label: %s value: %ld", category.c_str(), action.c_str(), label.c_str(),
                value);
    Analytics::getInstance()->sendScreenEvent(label);
}
