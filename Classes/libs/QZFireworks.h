#pragma once

#include "engine/scene/Layer.h"

namespace namespaceQZ {

// A fixed fireworks show of frame animations: the finish show for a completed treatment and the
// level-up show of the map. Everything runs as actions started in the init operations; the layer
// never removes itself: after the show its sprites stay hidden (finish, level-up ring) or on the
// last frame (level-up centre) until the owner removes it.
class QZFireworks : public engine::Layer {
public:
    static const char* const FINISH_SHEET;     // "Levels/fireworks_1.plist"
    static const char* const FINISH_TEXTURE;   // "Levels/fireworks_1.png"
    static const char* const LEVELUP_SHEET;    // "Levels/fireworks_2.plist"
    static const char* const LEVELUP_TEXTURE;  // "Levels/fireworks_2.png"

    // Loads the finish texture asynchronously; when it arrives (engine thread) its sheet's
    // frames join the sprite-frame cache.
    static void loadFinish();
    // Null when the finish frames are neither cached nor loadable (logged). When loadFinish has
    // not completed yet, the sheet is loaded here, synchronously.
    static QZFireworks* createFinish();
    // Loads its sheet synchronously. A sheet without the frames gives a layer that shows the
    // parts it could make (logged), never null for that reason.
    static QZFireworks* createLevelUp();

    QZFireworks() = default;

    using engine::Layer::init;
    bool initFinish();
    bool initLevelUp();

    // Seconds from the start of the finish show to its last frame's end.
    static constexpr float FINISH_DURATION = 0.3f + 12 * 0.15f;
};

}  // namespace namespaceQZ
