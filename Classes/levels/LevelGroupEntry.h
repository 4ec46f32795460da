#pragma once

#include <string>

#include "levels/CustomLevelLayer.h"

namespace engine {
class Armature;
class Ref;
}  // namespace engine

// The first layer of a treatment's group of scenes. It owns the patient's body, which the later
// scenes work on through their pointer to it, and stays beneath them in the running scene. While
// on the stage it asks for the cross-promotion once its loads end and observes "ALL_GAME_END"
// (posted by the group's last scene), on which it ends the treatment.
class LevelGroupEntry : public CustomLevelLayer {
public:
    static constexpr const char* kAllGameEnd = "ALL_GAME_END";

    void onEnter() override;
    void onExit() override;
    // Observer of "ALL_GAME_END": the group end.
    virtual void allGameEnd(engine::Ref* sender);
    // The group end: endGroup with this group's values.
    virtual void backToMapScene1() = 0;

    engine::Armature* getBody() const { return m_pBody; }
    const std::string& getBodyName() const { return m_bodyName; }
    const std::string& getBodyFile() const { return m_bodyFile; }

protected:
    // The body plays movement (loop -1: as its animation data sets); nothing without a body.
    void playBody(const std::string& movement, int loop = -1);
    // The ice pack rubbed over the body's bone rectName: the swab sound loops while the bone's
    // display fades by `step` a move; when it is clear the rectangle goes and, once the tool is
    // done, the finger lets go and the bar turns.
    void moveIcePack(QZTool* tool, const std::string& rectName, const engine::Vec2& point, float step,
                     const char* swabSound);

    engine::Armature* m_pBody = nullptr;  // borrowed: child of the content layer
    std::string m_bodyName;
    std::string m_bodyFile;
};
