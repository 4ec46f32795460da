#pragma once

#include <string>

#include "BloodScenesFixture.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/Canvas.h"
#include "levels/Level5/Level5.h"
#include "levels/Level5/Level5_Prescriptives.h"
#include "libs/QZTouchableSprite.h"

namespace blood_test {

// The blood test opened as the clinic room opens it (creator table entry 4, then its loads), in a
// running scene whose loads complete at the next frame.
class Level5Fixture : public BloodScenesFixture {
protected:
    Level5* openEntry() {
        m_entry = dynamic_cast<Level5*>(CustomLevelLayer::getLevelLayer(4, 3));
        if (!m_entry) return nullptr;
        m_entry->loadResourcesAsync();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(m_entry);
        runScene(scene);
        for (int i = 0; i < 120 && m_entry->getBody() == nullptr; ++i) stepFrames(1);
        stepFrames(2);
        m_layer = m_entry;
        return m_entry;
    }

    engine::Node* body(const std::string& bone) const {
        return boneDisplay(m_entry ? m_entry->getBody() : nullptr, bone);
    }

    Level5_Prescriptives* prescription() const { return findAs<Level5_Prescriptives>("Level5_prescription"); }

    // Taps the vial tool and pours the three small vials in their order.
    void pourPrescription() {
        QZTool* vial = tool("vial");
        ASSERT_NE(vial, nullptr);
        tapAt(grip(vial));
        Level5_Prescriptives* popup = prescription();
        ASSERT_NE(popup, nullptr);
        for (int i = 0; i < Level5_Prescriptives::kVialCount; ++i) {
            ASSERT_EQ(popup->getStep(), i);
            tapAt(worldCenter(popup->getVial(i)));
            step(2.5);
        }
    }

    // Takes the tweezers to the cotton ball, then drags the loose tweezers onto the big vial and
    // waits for the soaked tweezers to come back to the bar.
    void soakCotton() {
        useTool("tweezers");
        namespaceQZ::QZTouchableSprite* loose = m_entry->getLooseTweezers();
        ASSERT_NE(loose, nullptr);
        const Vec2 from = worldCenter(loose);
        const Vec2 to = worldCenter(m_entry->getBigVial());
        touchDown(from);
        stepFrames(1);
        for (int i = 1; i <= 20 && m_entry->getLooseTweezers(); ++i) {
            touchMove(lerp(from, to, i / 20.f));
            stepFrames(1);
        }
        touchUp(to);
        step(3.0);
    }

    // The running scene drawn into a picture file in the test's working folder.
    void shot(const std::string& file) {
        engine::RefPtr<engine::Canvas> canvas = engine::Canvas::create();
        canvas->setClearColor(engine::Color4B::BLACK);
        canvas->drawScene(runningScene());
        EXPECT_TRUE(canvas->saveToFile(file)) << file;
    }

    Level5* m_entry = nullptr;
};

}  // namespace blood_test
