#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/skeleton/Bone.h"
#include "engine/storage/FileUtils.h"
#include "libs/CSVParse.h"
#include "libs/runtimetool/tool_core/LogicData.h"
#include "libs/runtimetool/tool_core/OperateLogic.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolBean.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_core/ToolRow.h"
#include "tests/support/EngineTest.h"

namespace logic_test {

inline std::string fixture(const std::string& name) {
    return std::string(CLINIC_TEST_DATA_DIR) + "/data/" + name;
}

// A w x h frame under `name`; alpha(x, y) gives each pixel's alpha (y = 0 is the top row).
// The frame shows the texture part from column `left` on, `frameWidth` wide (all when 0).
inline void addFrame(const std::string& name, int w, int h,
                     const std::function<std::uint8_t(int, int)>& alpha, int left = 0, int frameWidth = 0) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4), 200);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) rgba[static_cast<std::size_t>((y * w + x) * 4 + 3)] = alpha(x, y);
    auto* texture = new engine::Texture2D();
    ASSERT_TRUE(texture->initWithData(rgba.data(), w, h));
    texture->autorelease();
    const float fw = static_cast<float>(frameWidth > 0 ? frameWidth : w);
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::createWithTexture(
            texture, engine::Rect(static_cast<float>(left), 0.f, fw, static_cast<float>(h))),
        name);
}

// The events the logics send, as "event tool bone".
struct EventLog {
    std::vector<std::string> lines;
    std::vector<engine::EventListenerCustom*> listeners;

    void listen() {
        auto* d = engine::Director::getInstance()->getEventDispatcher();
        for (const char* name : {"logic_begin", "logic_move", "logic_done", "logic_click"}) {
            listeners.push_back(d->addCustomEventListener(name, [this](engine::EventCustom* e) {
                auto* data = static_cast<LogicData*>(e->getUserData());
                std::string tool = data && data->tool ? data->tool->getName() : std::string("null");
                lines.push_back(e->getEventName() + " " + tool + " " + (data ? data->boneName : "?"));
            }));
        }
    }
    void stop() {
        auto* d = engine::Director::getInstance()->getEventDispatcher();
        for (auto* l : listeners) d->removeEventListener(l);
        listeners.clear();
    }
};

// A running scene with a level-layer stand-in under which ToolManager is registered; the
// patient armature of the fixture at (200, 300) in it; tools read from data/tools.csv.
//
// Patient bones (display world boxes, 40 x 20 unless said): "skin" (180, 290), left half, top
// row and last column opaque; "sheet" (180, 390), a frame that is the opaque right half of a
// texture whose left half is clear; "scaled" (160, 185), 80 x 30 on screen, bone scale (2, 1.5);
// "empty" without display; "lid_a" (380, 290), "b_lid" (400, 290), "eyelid" (380, 390),
// "xlidx" (380, 490), "other" (380, 90), all opaque; "lid_none" without display.
class LogicTest : public clinic::test::EngineTest {
protected:
    const engine::Vec2 kToolAt{100.f, 800.f};

    void SetUp() override {
        EngineTest::SetUp();
        addFrame("n.png", 60, 40, [](int, int) { return 255; });
        addFrame("s.png", 60, 40, [](int, int) { return 255; });
        addFrame("u.png", 40, 80, [](int, int) { return 255; });
        addFrame("organ_40x20.png", 40, 20, [](int, int) { return 255; });
        addFrame("skin_40x20.png", 40, 20, [](int x, int y) {
            return static_cast<std::uint8_t>(x < 20 || y == 0 || x == 39 ? 255 : 0);
        });
        addFrame(
            "sheet_part.png", 80, 20, [](int x, int) { return static_cast<std::uint8_t>(x >= 40 ? 255 : 0); },
            40, 40);
        writeBubblePicture();
        engine::FileUtils::getInstance()->addSearchPath(std::string(CLINIC_TEST_DATA_DIR) + "/data");
        ASSERT_TRUE(
            engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(fixture("patient.ExportJson")));

        runEmptyScene();
        layer = engine::Layer::create();
        runningScene()->addChild(layer);
        manager()->clear(true);
        manager()->registerManager(layer, 1);
        patient = engine::Armature::create("patient");
        ASSERT_NE(patient, nullptr);
        patient->setPosition(200.f, 300.f);
        layer->addChild(patient);
        events.listen();
    }

    void TearDown() override {
        events.stop();
        ToolManager::releaseManager();
        engine::ArmatureDataManager::destroyInstance();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        EngineTest::TearDown();
    }

    static ToolManager* manager() { return ToolManager::getInstance(); }

    // The tool of that row, its bean aimed at `target`, registered (logic made with the layer
    // and the bean) and placed at kToolAt.
    QZTool* makeTool(const std::string& toolName, engine::Node* target) {
        CSVParse* table = CSVParse::create(fixture("tools.csv"));
        EXPECT_NE(table, nullptr);
        if (!table) return nullptr;
        for (unsigned int r = 1; r < table->getRows(); ++r) {
            const ToolRow row = ToolRow::read(*table, r);
            if (row.toolName != toolName) continue;
            QZTool* tool = row.createTool();
            EXPECT_NE(tool, nullptr);
            if (!tool) return nullptr;
            tool->m_pToolBean->m_pTarget = target;
            manager()->registerTool(tool);
            tool->setPosition(kToolAt);
            layer->addChild(tool, 10);
            return tool;
        }
        ADD_FAILURE() << "no row " << toolName;
        return nullptr;
    }

    template <typename T>
    T* logicOf(QZTool* tool) {
        T* logic = tool ? dynamic_cast<T*>(tool->getLogic()) : nullptr;
        EXPECT_NE(logic, nullptr);
        return logic;
    }

    engine::Node* display(const std::string& bone) const {
        engine::Bone* b = patient->getBone(bone);
        return b ? b->getDisplayRenderNode() : nullptr;
    }

    // Bubbles: the layer's children showing the bubble picture.
    int bubblesInLayer() const {
        int n = 0;
        for (engine::Node* child : layer->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getTexture() && sprite->getContentSize() == engine::Size(10.f, 10.f)) ++n;
        }
        return n;
    }

    engine::Layer* layer = nullptr;
    engine::Armature* patient = nullptr;
    EventLog events;

private:
    // A 10 x 10 opaque "bubble.png" in the test's own writable folder, found by name.
    static void writeBubblePicture() {
        const std::string dir = engine::FileUtils::getInstance()->getWritablePath();
        std::vector<std::uint8_t> rgba(10 * 10 * 4, 255);
        engine::Image image;
        ASSERT_TRUE(image.initWithRawData(rgba.data(), 10, 10));
        ASSERT_TRUE(image.saveToFile(dir + "bubble.png"));
        engine::FileUtils::getInstance()->addSearchPath(dir);
    }
};

}  // namespace logic_test
