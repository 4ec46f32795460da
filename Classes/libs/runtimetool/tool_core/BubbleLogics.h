#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/skeleton/Armature.h"
#include "libs/runtimetool/tool_core/OperateLogic.h"

namespace engine {
class Bone;
class Sprite;
}  // namespace engine

// Paints foam bubbles over the picture of one bone of the patient's armature: while the tool is
// in use, each move whose previous response point lies on an opaque pixel of the picture adds a
// bubble (the ToolBean's m_targetPath) to the level layer, at most one per 0.02 s. The armature
// is the ToolBean's m_pTarget and the bone its m_boneName; without an armature only the particle
// and the "logic_done" event at the touch's end remain.
//
// The picture is rendered and read back once per dataRefresh; a move reads one pixel.
class Logic_3 : public OperateLogic {
    RUNTIME_DECLARE(Logic_3)

public:
    // Seconds between two bubbles.
    static constexpr float BUBBLE_INTERVAL = 0.02f;

    Logic_3() = default;
    ~Logic_3() override;

    bool init() override;
    void dataRefresh() override;
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;
    void touchEnd(const engine::Vec2& point) override;
    // Each held bubble fades out in 0.3 s and removes itself; the list is emptied at once.
    void clearResults() override;
    virtual void createBubbles(const engine::Vec2& point);

    // Inside the bone rectangle (edges included) on a pixel whose alpha is above 0.
    bool isInRect(const engine::Vec2& point) const;
    // Renders the picture as it shows (its frame) at its content size and keeps the pixels.
    void readSpritePixels(engine::Sprite* sprite);
    // The re-arm timer: bubbles may be made again.
    void canCreateBubbles(float elapsed);

    bool getCanCreate() const { return m_bCanCreate; }
    engine::Armature* getTarget() const { return m_target.get(); }
    const engine::Rect& getBoneRect() const { return m_boneRect; }
    const engine::Image* getPixelImage() const { return m_pImage.get(); }
    int getImageWidth() const { return m_iImageWidth; }
    int getImageHeight() const { return m_iImageHeight; }

protected:
    // The display of the bean's bone: a skin only, or any sprite. Null without an armature, for
    // a bone the armature lacks (assertion logged) or a display of another kind.
    engine::Sprite* bonePicture(bool skinOnly, engine::Bone** bone = nullptr) const;
    // Bubble path and armature from the bean; no picture until one is read again.
    void takeBeanData();
    void keepImage(engine::Image* image);
    // A bubble sprite at the world point in the level layer (z), starting at scale 0.1 and
    // growing to `scale` in `seconds`; appended to the held list. Null when it cannot be made.
    engine::Sprite* addBubble(const engine::Vec2& point, int z, float scale, float seconds);
    void armBubbleTimer();

    // Retained, so a scene that drops its patient while the tool lives leaves nothing dangling.
    engine::RefPtr<engine::Armature> m_target;
    bool m_bCanCreate = false;
    engine::Rect m_boneRect;
    std::string m_bubblePath;
    engine::RefPtr<engine::Image> m_pImage;
    int m_iImageWidth = 0;
    int m_iImageHeight = 0;
};

// Logic_3 on any sprite of the bone, scaled by the bone data's scale, with bubbles of random
// size (0.5 to 1.4) below the tool; at most 151 bubbles in all until clearResults.
class Logic_1_ext : public Logic_3 {
    RUNTIME_DECLARE(Logic_1_ext)

public:
    static constexpr int MAX_HELD_BEFORE_LAST = 150;

    void dataRefresh() override;
    void createBubbles(const engine::Vec2& point) override;
    void readSpritePixels(engine::Sprite* sprite, float scaleX, float scaleY);
};

// Logic_3 on any sprite of the bone, unscaled, with one bubble of random size on every move
// over the picture: no interval, no limit.
class Logic_5_ext : public Logic_3 {
    RUNTIME_DECLARE(Logic_5_ext)

public:
    void dataRefresh() override;
    void createBubbles(const engine::Vec2& point) override;
    void readSpritePixels(engine::Sprite* sprite);
};

namespace logic_support {
// 0.5 + (rand() mod 10) / 10: 0.5 to 1.4 in steps of 0.1.
float randomBubbleScale();
}  // namespace logic_support
