#pragma once

#include <string>

#include "engine/scene/Scene.h"
#include "engine/skeleton/Bone.h"
#include "levels/CustomLevelLayerPopups.h"
#include "levels/Level2/Level2_2.h"
#include "levels/Level2/Level2_3.h"
#include "levels/Level2/Level2_4.h"
#include "libs/QZArmature.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"
#include "tests/game/levels/Level2/Level2Fixture.h"

namespace level2_test {

// The heart work scene stacked as the group stacks it: the first scene opened through the creator
// table (its loads bring the shared sheets), the second scene on it, then the heart work scene
// with the second scene's pointer. Tools are used by touches, through Level2Fixture's drags.
class Level2_3Fixture : public Level2Fixture {
protected:
    // Null when a scene of the stack cannot be made. withSecond false hands the scene no second
    // scene (nothing to borrow).
    Level2_3* openHeartScene(bool withSecond = true) {
        if (!openScene()) return nullptr;
        if (withSecond) {
            m_second = Level2_2::create();
            if (!m_second) return nullptr;
            runningScene()->addChild(m_second);
        }
        m_heart = Level2_3::create(withSecond ? m_second : nullptr);
        if (!m_heart) return nullptr;
        runningScene()->addChild(m_heart);
        stepFrames(2);
        return m_heart;
    }

    QZTool* heartTool(const std::string& name) const { return m_heart ? m_heart->getToolByName(name) : nullptr; }
    engine::Bone* heartBone(const std::string& name) const {
        return m_heart && m_heart->getHeart() ? m_heart->getHeart()->getBone(name) : nullptr;
    }
    engine::Node* heartDisplay(const std::string& boneName) const {
        engine::Bone* b = heartBone(boneName);
        return b ? b->getDisplayRenderNode() : nullptr;
    }
    ToolPageControl* bar() const {
        QZTool* first = m_heart && m_heart->getToolCount() > 0 ? m_heart->getToolAt(0) : nullptr;
        return first && first->getParent() ? dynamic_cast<ToolPageControl*>(first->getParent()->getParent()) : nullptr;
    }

    // Drags the tool by touches to the centre of its first rectangle left and lets go.
    void useHeartTool(const std::string& name, int rubMoves = 0) {
        QZTool* t = heartTool(name);
        ASSERT_NE(t, nullptr) << name;
        ASSERT_GT(t->getBoneRectCount(), 0) << name;
        dragTool(t, center(t->getBoneRects().begin()->second), rubMoves);
    }

    FinishLayer* finishPopup() const {
        for (engine::Node* child : m_heart->getChildren())
            if (auto* popup = dynamic_cast<FinishLayer*>(child)) return popup;
        return nullptr;
    }
    Level2_4* closingScene() const {
        for (engine::Node* child : runningScene()->getChildren())
            if (auto* next = dynamic_cast<Level2_4*>(child)) return next;
        return nullptr;
    }
    // The world box of a laid picture.
    static Rect worldBox(engine::Node* node) {
        const Vec2 bl = node->convertToWorldSpace(Vec2::ZERO);
        const Vec2 tr = node->convertToWorldSpace(Vec2(node->getContentSize().width, node->getContentSize().height));
        return Rect(bl.x, bl.y, tr.x - bl.x, tr.y - bl.y);
    }

    Level2_2* m_second = nullptr;
    Level2_3* m_heart = nullptr;
};

}  // namespace level2_test
