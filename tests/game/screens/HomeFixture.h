#pragma once

#include <string>
#include <vector>

#include "screens/HomeScene.h"
#include "screens/SplashScreen.h"
#include "screens/StoryScene.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "tests/jni/support/JvmTest.h"
#include "tests/support/EngineTest.h"

namespace home_test {

// The Java stand-ins are up (ads, analytics, the host activity, more games), loads complete at
// the next frame and the class-wide values start as at launch.
class HomeFixture : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(jvmtest::startStandins());
        javahost::clearCalls();
        engine::TextureCache::getInstance()->setSynchronousForTests(true);
        SplashScreen::s_bExist = false;
        HomeScene::SHOW_CROSS_ADS = false;
        StoryScene::m_pCurrentLayer = 0;
    }

    // The start screen as the launch makes it.
    HomeScene* launch() {
        engine::Scene* scene = runScene(HomeScene::createScene());
        return scene ? findAs<HomeScene>("HomeScene") : nullptr;
    }
    // Past the 5 s cover and the logo's "show": the buttons work.
    HomeScene* launchAwake() {
        HomeScene* home = launch();
        step(7.0);
        return home;
    }

    void tapNode(const std::string& name) {
        engine::Node* node = find(name);
        ASSERT_NE(node, nullptr) << name;
        tap(worldCenter(node));
    }

    int countCalls(const std::string& prefix) const {
        return static_cast<int>(jvmtest::callsOf(prefix).size());
    }
    int countFiles(const std::string& op, const std::string& file) const {
        int n = 0;
        for (const auto& f : audioFiles(op))
            if (f == file) ++n;
        return n;
    }

    // Children of the node with that name.
    static std::vector<engine::Node*> childrenNamed(engine::Node* parent, const std::string& name) {
        std::vector<engine::Node*> out;
        for (engine::Node* child : parent->getChildren())
            if (child->getName() == name) out.push_back(child);
        return out;
    }
};

}  // namespace home_test
