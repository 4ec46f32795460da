/*
 * Plays the story screen in a simulated engine and checks how its pages follow one another, by
 * time or by the skip button. The static m_pCurrentLayer carries the page number from one scene to
 * the next: each page is a new StoryScene, so the tests read the static for the page due next and
 * getPage() for the page on screen. Time moves only through step and stepFrames, and a page change
 * needs about half a second of steps before page() finds the new scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/skeleton/Armature.h"
#include "engine/ui/Text.h"
#include "tests/game/screens/HomeFixture.h"

using home_test::HomeFixture;
using Lines = std::vector<std::string>;

namespace {

class StorySceneTest : public HomeFixture {
protected:
    StoryScene* page() const { return findAs<StoryScene>("StoryScene"); }
    StoryScene* startStory() {
        runScene(StoryScene::createScene());
        return page();
    }
    Lines storyEvents() const {
        return jvmtest::callsOf("AnalyticsCenterJni.sendScreenEvent(vantor1.0_noncore_story)");
    }
    void skip() { tapNode("btn_skip"); }
    // Counts by operation rather than by file, since stopping all effects names no single sound.
    int stopsOfEffects() const {
        int n = 0;
        for (const auto& call : audioCalls())
            if (call.op == "stopAllEffects") ++n;
        return n;
    }
};

}  // namespace

TEST_F(StorySceneTest, ThreePagesOfSixSecondsEachThenTheMap) {
    struct Page {
        const char* armature;
        const char* voice;
        const char* caption;  // null: caption and box hidden
    };
    const Page pages[] = {
        {"story1", "Sounds/story/story1.mp3", "Avalanche! Everybody behind me!"},
        {"story2", "Sounds/story/story2.mp3", "The avalanche is too strong! I feel exhausted!"},
        {"story3", "Sounds/story/story3.mp3", nullptr},
    };
    startStory();
    double entered = now();
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        StoryScene* story = page();
        ASSERT_NE(story, nullptr);
        EXPECT_EQ(story->getPage(), p);
        ASSERT_NE(story->getArmature(), nullptr);
        EXPECT_EQ(story->getArmature()->getName(), pages[p].armature);
        EXPECT_TRUE(story->getArmature()->getAnimation()->isPlaying());
        EXPECT_EQ(audioFiles("playEffect").back(), pages[p].voice);
        auto* text = dynamic_cast<engine::ui::Text*>(story->findUIChildByName("text"));
        ASSERT_NE(text, nullptr);
        if (pages[p].caption) {
            EXPECT_EQ(text->getString(), pages[p].caption);
            EXPECT_TRUE(story->findUIChildByName("box")->isVisible());
        } else {
            EXPECT_FALSE(text->isVisible());
            EXPECT_FALSE(story->findUIChildByName("box")->isVisible());
        }
        // Time already spent on the page is deducted: after the 0.5 s step below, pages two and
        // three need only about 5.3 s more to reach 5.8 s.
        step(5.8 - (now() - entered));
        EXPECT_EQ(page(), story) << "still on the page before 6 s";
        EXPECT_FALSE(story->isChanging());
        // Steps frame by frame so the moment of change is caught to within the 0.05 s tolerance;
        // the bound of 30 frames ends the loop if the page never changes.
        for (int frame = 0; frame < 30 && !story->isChanging(); ++frame) stepFrames(1);
        EXPECT_TRUE(story->isChanging());
        EXPECT_NEAR(now() - entered, 6.0, 0.05);
        entered = now() + kFrame;  // the next page enters as the fade starts
        step(0.5);
    }
    EXPECT_EQ(page(), nullptr) << "the map runs";
    EXPECT_EQ(StoryScene::m_pCurrentLayer, 0) << "the next play starts from the first page";
    EXPECT_EQ(storyEvents().size(), 1u) << "only the first page sends the story event";
}

TEST_F(StorySceneTest, SkippingTwiceQuicklyAdvancesOnePage) {
    startStory();
    StoryScene* first = page();
    skip();
    // No frame runs between the two taps, so the second reaches a page that is already leaving.
    skip();
    EXPECT_EQ(StoryScene::m_pCurrentLayer, 1);
    EXPECT_EQ(countFiles("playEffect", "Sounds/Public/button.mp3"), 1);
    step(0.6);
    ASSERT_NE(page(), nullptr);
    EXPECT_NE(page(), first);
    EXPECT_EQ(page()->getPage(), 1);
}

TEST_F(StorySceneTest, ASkipJustBeforeTheSixSecondsAdvancesOnce) {
    startStory();
    step(5.95);
    skip();
    step(0.2);  // past the page's own 6 s
    // A page timer still alive after the skip would have fired at 6 s and made this 2.
    EXPECT_EQ(StoryScene::m_pCurrentLayer, 1);
    step(0.5);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->getPage(), 1);
    // The new page stands its full 6 s.
    step(5.1);
    // 5.8 s have passed since the skip (0.2 + 0.5 + 5.1), still short of this page's own six.
    EXPECT_EQ(page()->getPage(), 1);
    EXPECT_EQ(StoryScene::m_pCurrentLayer, 1);
}

TEST_F(StorySceneTest, LeavingAPageEarlyStopsItsVoice) {
    startStory();
    // Drops the calls made while the page opened, so only stops from leaving it count.
    clearAudio();
    step(1.0);
    skip();
    EXPECT_GE(stopsOfEffects(), 1);
}

TEST_F(StorySceneTest, ThePageNumberPicksThePageAndAStrayOneStartsOver) {
    StoryScene::m_pCurrentLayer = 2;
    ASSERT_NE(startStory(), nullptr);
    EXPECT_EQ(page()->getPage(), 2);
    EXPECT_TRUE(storyEvents().empty());
    skip();
    // Page 2 is the last, so the number wraps to 0 instead of reaching 3.
    EXPECT_EQ(StoryScene::m_pCurrentLayer, 0);

    // Outside the valid range of 0 to 2.
    StoryScene::m_pCurrentLayer = 7;
    runScene(StoryScene::createScene());
    step(0.6);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->getPage(), 0);
}
