#pragma once

namespace engine {

// What a movement event reports: the movement started, a movement that does not loop reached
// its end, or a looping movement finished one more loop.
enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

}  // namespace engine
