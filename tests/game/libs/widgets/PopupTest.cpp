/*
 * Opens pop-ups from a layout file on a running scene, taps their buttons with simulated touches
 * and checks what follows: the sound, the callback, the close and the state of the back stack. The
 * fixture's event list is written by both the button callbacks and the close callback, so one
 * comparison shows what ran and in which order. Closing depends on the back stack, since a pop-up
 * closes itself only while it is the top cover. The later tests replace the scene from inside a
 * button callback, where the pop-up must outlive its own event and be freed afterwards.
 */
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/events/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "libs/BackStack.h"
#include "libs/CoverLayer.h"
#include "libs/QZPopups.h"
#include "libs/QZTouchableSprite.h"
#include "tests/support/EngineTest.h"

using engine::RefPtr;
using engine::Vec2;
using engine::ui::Widget;
using namespaceQZ::BackStack;
using namespaceQZ::CoverLayer;
using namespaceQZ::QZPopups;
using testing::ElementsAre;

namespace {

const char* const kYesNo = "UI/levelpopup_textyesorno.ExportJson";
const char* const kButtonSound = "Sounds/Public/button.mp3";

// Tells when it is freed.
class TrackedPopup : public QZPopups {
public:
    // The flag is shared, so a test that copied the pointer while the pop-up lived can still read
    // it after this destructor has run.
    ~TrackedPopup() override {
        if (freed) *freed = true;
    }
    std::shared_ptr<bool> freed = std::make_shared<bool>(false);
};

class PopupTest : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runEmptyScene();
    }
    void TearDown() override {
        // The back stack is a single shared instance. Destroying it here keeps layers left by one
        // test out of the next test's size and order checks.
        BackStack::destroy();
        EngineTest::TearDown();
    }

    // A pop-up on the running scene whose close callback is recorded in `events`.
    template <typename T = QZPopups>
    T* open(const std::string& file, const QZPopups::Callback& callback) {
        T* popup = engine::createWithInit<T>(file, callback);
        // An ASSERT needs a function returning void, so this helper records the failure, returns
        // null and leaves it to the caller to stop.
        EXPECT_TRUE(popup);
        if (!popup) return nullptr;
        popup->setCloseCallback([this](CoverLayer*) { events.push_back("closed"); });
        scene->addChild(popup, 200);
        return popup;
    }
    int buttonSounds() const {
        int n = 0;
        // Each comparison adds 0 or 1. A callback that reads this count while it runs can tell
        // whether the sound was played before it.
        for (const std::string& f : audioFiles("playEffect")) n += f == kButtonSound;
        return n;
    }
    Vec2 centreOf(QZPopups* popup, const std::string& name) const {
        Widget* w = popup->findUIChildByName(name);
        EXPECT_TRUE(w) << name;
        // A missing widget fails the test but still yields a default point, so the caller goes on
        // without dereferencing null.
        return w ? worldCenter(w) : Vec2();
    }

    engine::Scene* scene = nullptr;
    std::vector<std::string> events;
};

TEST_F(PopupTest, ShippedYesNoLayoutHasTheWidgetsCallersUse) {
    QZPopups* popup = open(kYesNo, nullptr);
    ASSERT_TRUE(popup);
    // This widget must exist and also be a text; the four names below are checked for presence
    // only.
    EXPECT_TRUE(dynamic_cast<engine::ui::Text*>(popup->findUIChildByName("text")));
    for (const char* name : {"text_1", "text_2", "btn_yes", "btn_no"}) EXPECT_TRUE(popup->findUIChildByName(name)) << name;
    // Nothing here pushes the pop-up, so opening it must have put it on the stack.
    EXPECT_THAT(BackStack::getInstance()->getLayers(), ElementsAre(popup));
}

// Any released button: the sound, then the callback with that button, then the close.
TEST_F(PopupTest, ReleasedButtonPlaysSoundCallsBackAndCloses) {
    struct Case {
        const char* button;
        bool withCallback;
    };
    const Case cases[] = {{"btn_yes", true}, {"btn_no", true}, {"btn_yes", false}, {"btn_no", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.withCallback ? " with callback" : " without callback"));
        // The four cases share one fixture. Without these two resets the second case would see the
        // first one's "closed" and count two sounds.
        events.clear();
        clearAudio();
        QZPopups::Callback callback;
        if (c.withCallback)
            callback = [this](Widget* w) { events.push_back(w->getName() + " after " + std::to_string(buttonSounds())); };
        // The strong reference keeps the pop-up alive after its close takes it off the scene, so
        // its parent can still be read below.
        RefPtr<QZPopups> popup = open(kYesNo, callback);
        ASSERT_TRUE(popup);
        stepFrames(1);
        tap(centreOf(popup.get(), c.button));
        if (c.withCallback)
            EXPECT_THAT(events, ElementsAre(std::string(c.button) + " after 1", "closed"));
        else
            EXPECT_THAT(events, ElementsAre("closed"));
        EXPECT_EQ(buttonSounds(), 1);
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_EQ(BackStack::getInstance()->size(), 0u);
    }
}

// Two touches start on the button and neither ends there: the first is cancelled, the second is
// released at (10, 10). Both must leave the pop-up open and silent.
TEST_F(PopupTest, OnlyTheEndedEventActs) {
    int calls = 0;
    QZPopups* popup = open(kYesNo, [&calls](Widget*) { ++calls; });
    ASSERT_TRUE(popup);
    stepFrames(1);
    const Vec2 yes = centreOf(popup, "btn_yes");
    touchDown(yes);
    touchMove(yes + Vec2(2, 0));
    touchCancel(yes);
    touchDown(yes);
    touchMove(Vec2(10, 10));  // leaves the button
    touchUp(Vec2(10, 10));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(buttonSounds(), 0);
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_TRUE(events.empty());
}

TEST_F(PopupTest, PopupUnderAnotherCoverStaysOpen) {
    int calls = 0;
    // The callback runs on each tap, but the close needs the top place. The first tap gives one
    // call and no "closed"; once the upper cover is gone, the second gives two calls and "closed".
    RefPtr<QZPopups> popup = open(kYesNo, [&calls](Widget*) { ++calls; });
    // A hidden cover above it: touches reach the pop-up, but it is not the top.
    CoverLayer* above = CoverLayer::create();
    above->setVisible(false);
    scene->addChild(above, 300);
    stepFrames(1);
    tap(centreOf(popup.get(), "btn_no"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_TRUE(events.empty());
    above->closeCoverLayer();
    tap(centreOf(popup.get(), "btn_no"));
    EXPECT_EQ(calls, 2);
    EXPECT_THAT(events, ElementsAre("closed"));
}

// The next scene of a "yes" answer: a layer with a touchable sprite, built while the pop-up's
// own button event is being dispatched.
struct NextScene {
    // Held here so that the scene survives from its creation until the director takes it, and can
    // be compared with the running scene later.
    RefPtr<engine::Scene> scene;
    int touches = 0;
    Vec2 spritePoint{500, 800};
    CoverLayer* cover = nullptr;

    void build(bool withCover) {
        scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer);
        auto* sprite = namespaceQZ::QZTouchableSprite::create("EngineTests/red_64x32.png");
        sprite->setPosition(spritePoint);
        layer->addChild(sprite);
        sprite->setTouchEnable(
            [this, sprite](engine::Touch* t, engine::Event*) {
                // Only touches on the sprite are counted and claimed, so a tap elsewhere leaves
                // the count alone.
                if (!sprite->getBoundingBox().containsPoint(t->getLocation())) return false;
                ++touches;
                return true;
            },
            nullptr, nullptr, nullptr);
        if (withCover) {
            cover = CoverLayer::create();
            scene->addChild(cover, 200);
        }
    }
};

TEST_F(PopupTest, PopupClosingItselfInItsCallbackWhileNextSceneIsBuilt) {
    NextScene next;
    // Declared before the call because the callback captures it by reference. It is filled when
    // open returns, well before the tap runs the callback.
    TrackedPopup* popup = nullptr;
    popup = open<TrackedPopup>(kYesNo, [this, &next, &popup](Widget*) {
        popup->closeCoverLayer(popup);  // removes itself from its own callback
        next.build(false);
        director()->replaceScene(next.scene.get());
    });
    ASSERT_TRUE(popup);
    // Copied now, because the pop-up may be gone when the flag is read.
    std::shared_ptr<bool> freed = popup->freed;
    stepFrames(1);
    tap(centreOf(popup, "btn_yes"));
    // Closed once: the pop-up's own close after the callback found it closed already.
    EXPECT_THAT(events, ElementsAre("closed"));
    // The tap that closed the pop-up must not be counted by the sprite built during that same tap.
    EXPECT_EQ(next.touches, 0);

    stepFrames(2);
    EXPECT_TRUE(*freed);
    EXPECT_EQ(runningScene(), next.scene.get());
    EXPECT_EQ(BackStack::getInstance()->size(), 0u);
    tap(next.spritePoint);
    EXPECT_EQ(next.touches, 1);
}

TEST_F(PopupTest, PopupWhoseCallbackOpensASceneWithItsOwnCover) {
    NextScene next;
    TrackedPopup* popup = open<TrackedPopup>(kYesNo, [this, &next](Widget*) {
        next.build(true);
        director()->replaceScene(next.scene.get());
    });
    ASSERT_TRUE(popup);
    std::shared_ptr<bool> freed = popup->freed;
    stepFrames(1);
    tap(centreOf(popup, "btn_yes"));
    // The new cover is the top now, so the pop-up's close does nothing; it goes with its scene.
    EXPECT_TRUE(events.empty());

    stepFrames(2);
    EXPECT_TRUE(*freed);
    // A plain pointer, valid because the scene held by `next` keeps its child cover alive.
    ASSERT_TRUE(next.cover);
    EXPECT_THAT(BackStack::getInstance()->getLayers(), ElementsAre(next.cover));
    tap(next.spritePoint);
    EXPECT_EQ(next.touches, 0);  // swallowed by the new cover
    next.cover->closeCoverLayer();
    tap(next.spritePoint);
    EXPECT_EQ(next.touches, 1);
}

TEST_F(PopupTest, MissingLayoutGivesNull) {
    EXPECT_EQ(QZPopups::create("UI/no_such_popup.ExportJson", nullptr), nullptr);
    // A failed creation must leave no entry on the back stack either.
    EXPECT_EQ(BackStack::getInstance()->size(), 0u);
}

}  // namespace
