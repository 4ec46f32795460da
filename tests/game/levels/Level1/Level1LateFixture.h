#pragma once

#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "levels/Level1/Level1_3.h"
#include "levels/Level1/Level1_4.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"
#include "tests/game/levels/Level1/Level1Fixture.h"

namespace level1_test {

// The chest surgery's last scenes reached as a player reaches them: each earlier scene finished
// through its tools (so the group flag stays set) and its finish confirmed.
class Level1LateFixture : public Level1Fixture {
protected:
    Level1_3* openThirdScene() {
        if (!openSecondScene() || !m_second) return nullptr;
        m_second->setGameFinish(false, 0.f);
        m_second->skip();
        stepFrames(2);
        m_third = stackedLayer<Level1_3>();
        m_layer = m_third;
        return m_third;
    }

    Level1_4* openFourthScene() {
        if (!openThirdScene() || !m_third) return nullptr;
        m_third->setGameFinish(false, 0.f);
        m_third->skip();
        stepFrames(2);
        m_fourth = stackedLayer<Level1_4>();
        m_layer = m_fourth;
        return m_fourth;
    }

    static bool showsFrame(engine::Sprite* sprite, const std::string& frame) {
        engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame);
        return sprite && f && sprite->isFrameDisplayed(f);
    }

    static ToolPageControl* barIn(engine::Node* node) {
        if (!node) return nullptr;
        if (auto* bar = dynamic_cast<ToolPageControl*>(node)) return bar;
        for (engine::Node* child : node->getChildren())
            if (ToolPageControl* bar = barIn(child)) return bar;
        return nullptr;
    }
    // The bar's zero-based page, -1 without a bar.
    int page() const {
        ToolPageControl* bar = barIn(m_layer);
        return bar ? bar->getCurPageIndex() : -1;
    }


    // The scene under test ended by its skip button: its yes, then the finish pop-up's OK.
    void skipByButton() { skipByButtonIn(m_layer); }

    // Waits for this scene's finish pop-up and confirms it with its OK button.
    void confirmOwnFinish() {
        step(0.6);
        ASSERT_NE(finishPopup(), nullptr);
        step(4.5);
        engine::Node* ok = findIn(m_layer, "btn_ok");
        ASSERT_NE(ok, nullptr);
        tapAt(worldCenter(ok));
        stepFrames(2);
    }

    Level1_3* m_third = nullptr;
    Level1_4* m_fourth = nullptr;
};

}  // namespace level1_test
