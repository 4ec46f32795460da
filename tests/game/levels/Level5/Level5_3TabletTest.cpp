// Where the blood draw lays the vein, the alcohol patch and the tightened tourniquet on a phone
// and on a tablet (the platform's answer through the Java stand-ins).
#include <string>

#include "levels/Level5/Level5_3.h"
#include "libs/QZTouchableSprite.h"
#include "tests/game/levels/Level5/BloodScenesFixture.h"
#include "tests/jni/support/JvmTest.h"

namespace blood_test {
namespace {

class Level5_3TabletTest : public BloodScenesFixture {
protected:
    void SetUp() override {
        BloodScenesFixture::SetUp();
        ASSERT_TRUE(jvmtest::startStandins());
    }
};

TEST_F(Level5_3TabletTest, PlacesTheArmPartsForTheDevice) {
    struct Case {
        const char* tablet;
        Vec2 vein;   // from the arm overlay's centre
        Vec2 tight;  // the tightened tourniquet, from the overlay's centre
    };
    const Case cases[] = {{"false", Vec2(-50, -100), Vec2(5, 0)}, {"true", Vec2(-20, -100), Vec2(10, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tablet);
        javahost::setAnswer("SystemFunction.isTablet", c.tablet);
        Level5_3* draw = Level5_3::create(nullptr);
        m_layer = draw;
        stack(draw);
        const Vec2 middle = worldCenter(draw->getArmOverlay());
        const Vec2 vein = draw->getVein()->getParent()->convertToWorldSpace(draw->getVein()->getPosition());
        const Vec2 patch =
            draw->getAlcohol()->getParent()->convertToWorldSpace(draw->getAlcohol()->getPosition());
        EXPECT_NEAR(vein.x - middle.x, c.vein.x, 0.5f);
        EXPECT_NEAR(vein.y - middle.y, c.vein.y, 0.5f);
        EXPECT_NEAR(patch.x - middle.x, c.vein.x, 0.5f);
        useTool("tourniquet");
        namespaceQZ::QZTouchableSprite* tape = draw->getTourniquet();
        const Vec2 first = tape->getParent()->convertToWorldSpace(tape->getPosition());
        EXPECT_NEAR(first.x, middle.x, 0.5f);
        tapAt(worldCenter(tape));
        const Vec2 tight = tape->getParent()->convertToWorldSpace(tape->getPosition());
        EXPECT_NEAR(tight.x - middle.x, c.tight.x, 0.5f);
        EXPECT_NEAR(tight.y - middle.y, c.tight.y, 0.5f);
        draw->removeFromParent();
        stepFrames(1);
    }
}

}  // namespace
}  // namespace blood_test
