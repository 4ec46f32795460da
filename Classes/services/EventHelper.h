#pragma once

// What happened, for analytics; the index names the treatment (0 to 5) or mini game (0 to 3)
// where the kind needs one.
enum EventType {
    EVENT_LEVEL_ENTRY = 0,
    EVENT_MINIGAME_ENTRY = 1,
    EVENT_HOME = 3,
    EVENT_STORY = 4,
    EVENT_MAP = 5,
    EVENT_LEVEL_EXIT = 6,
    EVENT_MINIGAME_EXIT = 7,
    EVENT_MINIGAME_RESTART = 8,
    EVENT_LEVEL_SKIP = 9,
    EVENT_LEVEL_FINISH = 10,
};

class EventHelper {
public:
    // Logs the event and sends its label as an analytics screen event. An index out of its range
    // (or an unknown type) sends and logs nothing.
    static void sendEvent(EventType type, int index);
};
