/*
 * Checks the life of the loading cover, from its picture and dots to its removal. Each load raises
 * a count and each report lowers it; when the last has reported, the cover waits its minimum time,
 * then leaves the stage and runs the close callback once. A cover with nothing to load needs
 * loadAdOnly to start that wait, or it stays. The fixture lays the cover on the scene and notes
 * when it was laid and closed, so the tests can compare times after stepping frames.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"
#include "libs/VisibleRect.h"
#include "tests/engine/storage/TempDir.h"
#include "tests/game/screens/CoverFixture.h"

using clinic_cover_test::CoverFixture;
using clinic_cover_test::kTolerance;
using clinic_cover_test::ProbeCover;

namespace {

const std::string kData = std::string(CLINIC_TEST_DATA_DIR) + "/data/";

using SplashScreenTest = CoverFixture;

TEST_F(SplashScreenTest, ShowsThePictureWithThreeCyclingDots) {
    SplashScreen* cover = lay(SplashScreen::create());
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getName(), "__SplashScreen__");
    // A plain cover does not raise the static flag; existence here refers to an advertisement
    // cover, not to this one being on stage.
    EXPECT_FALSE(SplashScreen::isSplashScreenExist());

    ASSERT_EQ(cover->getChildrenCount(), 4u);  // the layer chain's three sub-layers and the picture
    engine::Sprite* picture = nullptr;
    for (engine::Node* child : cover->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) picture = sprite;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPosition(), VisibleRect::center());
    ASSERT_EQ(picture->getChildrenCount(), 3u);
    // The dots stand in a row 20 apart, at x 460, 480 and 500.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(picture->getChildren()[i]->getPosition(), engine::Vec2(460.f + 20.f * i, 492.f));

    // Turns the dots into a string in child order, so a failure prints the pattern, for example
    // "**." for two visible dots.
    auto shown = [&] {
        std::string s;
        for (engine::Node* dot : picture->getChildren()) s += dot->isVisible() ? '*' : '.';
        return s;
    };
    // One tick every 0.3 s: one, two, three dots, three held, none.
    const char* expected[] = {"...", "*..", "**.", "***", "***", "...", "*.."};
    // The pattern repeats after five ticks, or 1.5 s. Seven samples go through one whole round and
    // into the next, which shows that the cycle starts again.
    for (const char* dots : expected) {
        EXPECT_EQ(shown(), dots) << "at " << now() - m_laidAt << " s";
        step(0.3);
    }
}

TEST_F(SplashScreenTest, SwallowsEveryTouch) {
    int heardBelow = 0;
    auto* below = engine::EventListenerTouchOneByOne::create();
    below->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++heardBelow;
        return true;
    };
    engine::Node* content = engine::Node::create();
    m_scene->addChild(content, 0);
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, content);

    // Proves first that the listener below hears touches; otherwise the unchanged count under the
    // cover would prove nothing.
    tap(engine::Vec2(100, 100));
    EXPECT_EQ(heardBelow, 1);
    ASSERT_NE(lay(SplashScreen::create()), nullptr);
    for (const engine::Vec2& p : {engine::Vec2(1, 1), engine::Vec2(320, 480), engine::Vec2(639, 959)}) tap(p);
    EXPECT_EQ(heardBelow, 1);
}

// One mix of loads and wait time with the moment the cover should close.
struct CloseCase {
    const char* name;
    float waitTime;  // < 0: left at its default
    int images;
    int armatures;
    bool adOnly;
    double closesAfter;  // seconds after the cover is laid; < 0 never
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class CoverCloseTest : public CoverFixture, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CoverCloseTest, ClosesTheWaitTimeAfterItsLoadsHaveReported) {
    const CloseCase& c = GetParam();
    SplashScreen* cover = lay(SplashScreen::create());
    ASSERT_NE(cover, nullptr);
    if (c.waitTime >= 0.f) cover->SetMiniWaitTime(c.waitTime);
    for (int i = 0; i < c.images; ++i) cover->loadImageAsync("EngineTests/red_64x32.png");
    for (int i = 0; i < c.armatures; ++i) cover->loadArmatureFileAsync(kData + "empty_skeleton.ExportJson");
    if (c.adOnly) cover->loadAdOnly();
    // Read before a frame has passed, while the loads are still outstanding. loadAdOnly adds
    // nothing to the count.
    EXPECT_EQ(cover->getLoadingCount(), c.images + c.armatures);

    // Longer than the longest wait among the cases, 5 s, so a cover still up now counts as never
    // closing.
    step(8.0);
    if (c.closesAfter < 0) {
        EXPECT_TRUE(coverOnStage());
        EXPECT_TRUE(m_closedAt.empty());
        return;
    }
    EXPECT_FALSE(coverOnStage());
    ASSERT_EQ(m_closedAt.size(), 1u) << "the close callback runs once";
    // The loads report at the first frame; the wait starts there.
    EXPECT_NEAR(closedAfter(), c.closesAfter, kTolerance);
}

// Cases with loads expect one frame more, 1/60 s, because the wait starts at the report and not at
// the request. Four loads still give a single wait of 0.5 s. The names become part of the test
// names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoverCloseTest,
    ::testing::Values(CloseCase{"AdOnlyDefaultWait", -1.f, 0, 0, true, 1.0},
                      CloseCase{"AdOnlyStartScreenWait", 5.f, 0, 0, true, 5.0},
                      CloseCase{"OnePicture", -1.f, 1, 0, false, 1.0 + 1.0 / 60},
                      CloseCase{"PicturesAndSkeletons", 0.5f, 2, 2, false, 0.5 + 1.0 / 60},
                      CloseCase{"NoLoadNeverCloses", -1.f, 0, 0, false, -1.0}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(SplashScreenTest, EmptyNamesAreNotCounted) {
    SplashScreen* cover = lay(SplashScreen::create());
    ASSERT_NE(cover, nullptr);
    cover->loadImageAsync("", "x.plist", SplashScreen::TEXTURE_WITH_PLIST);
    cover->loadArmatureFileAsync("");
    // An uncounted request brings no report, so nothing starts the wait and the cover is still up
    // after 5 s. Callers with no real file to load must use loadAdOnly.
    EXPECT_EQ(cover->getLoadingCount(), 0);
    step(5.0);
    EXPECT_TRUE(coverOnStage());
}

TEST_F(SplashScreenTest, StaysUntilTheLastLoadHasReported) {
    SplashScreen* cover = lay(SplashScreen::create());
    ASSERT_NE(cover, nullptr);
    cover->loadImageAsync("EngineTests/red_64x32.png");
    // Raises the count without loading a file, so the test decides when the report comes. It needs
    // one matching onLoadArmatureFile call, made below.
    cover->startLoad();  // a slow load that reports later
    step(3.0);
    EXPECT_EQ(cover->getLoadingCount(), 1);
    EXPECT_TRUE(coverOnStage());

    // Taken just before the last report, at about 3 s. The cover must hold for 0.9 s more, be gone
    // at 1.1 s, and so close at about 4 s.
    const double reportedAt = now() - m_laidAt;
    cover->onLoadArmatureFile(1.f);
    step(0.9);
    EXPECT_TRUE(coverOnStage());
    step(0.2);
    EXPECT_FALSE(coverOnStage());
    EXPECT_NEAR(closedAfter(), reportedAt + 1.0, kTolerance);
}

TEST_F(SplashScreenTest, SheetLoadAddsItsFramesAndAFailedLoadStillReports) {
    SplashScreen* cover = lay(SplashScreen::create());
    ASSERT_NE(cover, nullptr);
    cover->SetMiniWaitTime(0.1f);
    cover->loadImageAsync("EngineTests/anim_sheet.png", "EngineTests/anim_sheet.plist",
                          SplashScreen::TEXTURE_WITH_PLIST);
    // The missing sheet has to report like the others, or the count would never return to 0 and
    // the cover would stay up.
    cover->loadImageAsync("EngineTests/no_such_sheet.png", "EngineTests/no_such_sheet.plist",
                          SplashScreen::TEXTURE_WITH_PLIST);
    cover->loadImageAsync("EngineTests/blue_photo.jpg", "EngineTests/anim_sheet.plist",
                          SplashScreen::TEXTURE_ONLY);
    // The frames arrive with the report, not with the request, so code that uses them must wait
    // until the load has ended.
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->findSpriteFrame("anim_0.png"), nullptr);
    stepFrames(1);
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->findSpriteFrame("anim_0.png"), nullptr);
    EXPECT_EQ(cover->getLoadingCount(), 0);
    EXPECT_TRUE(logContains("EngineTests/no_such_sheet.png"));
    step(0.3);
    EXPECT_FALSE(coverOnStage());
}

TEST_F(SplashScreenTest, WaitTimeIsReadWhenTheCloseIsScheduled) {
    SplashScreen* cover = lay(SplashScreen::create());
    ASSERT_NE(cover, nullptr);
    cover->loadAdOnly();
    stepFrames(1);
    ASSERT_TRUE(cover->isClosing());
    // Comes after the close was scheduled with the default 1 s, so it has no effect. A longer wait
    // must be set before the last load reports.
    cover->SetMiniWaitTime(10.f);
    step(1.1);
    EXPECT_FALSE(coverOnStage());
    EXPECT_NEAR(closedAfter(), 1.0, kTolerance);
}

TEST_F(SplashScreenTest, ClosesOnceWhateverCallsTheClose) {
    SplashScreen* cover = lay(SplashScreen::create());
    ASSERT_NE(cover, nullptr);
    // Closing removes the cover from its parent, so without this reference the last two checks
    // could read a destroyed object.
    engine::RefPtr<SplashScreen> held(cover);
    cover->loadAdOnly();
    // With the scheduled close that would follow at 1 s, the cover gets three requests to close,
    // and the callback must run for one of them.
    cover->closeCoverLayer();
    cover->closeCoverLayer();
    step(2.0);
    EXPECT_EQ(m_closedAt.size(), 1u);
    EXPECT_TRUE(cover->isClosed());
    EXPECT_EQ(cover->getParent(), nullptr);
}

TEST_F(SplashScreenTest, TheCloseCallbackMayRemoveTheCallerWithTheCover) {
    engine::Node* owner = engine::Node::create();
    m_scene->addChild(owner);
    SplashScreen* cover = SplashScreen::create();
    ASSERT_NE(cover, nullptr);
    int closed = 0;
    cover->setCloseCallback([&] {
        ++closed;
        // Drops the owner, and the cover with it, while the cover is still inside its own close.
        // The close must therefore not depend on its parent keeping it alive once the callback has
        // run.
        owner->removeFromParent();
    });
    owner->addChild(cover, 200);
    cover->loadAdOnly();
    step(1.5);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);
}

TEST_F(SplashScreenTest, PlainCoverCloseClearsTheAdvertisementFlag) {
    SplashScreen::s_bExist = true;  // an advertisement cover is up elsewhere
    SplashScreen* cover = lay(SplashScreen::create());
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(SplashScreen::isSplashScreenExist());
    cover->loadAdOnly();
    step(1.2);
    // The flag is shared by all covers, so closing this one clears it, although this cover did not
    // set it.
    EXPECT_FALSE(SplashScreen::isSplashScreenExist());
}

TEST_F(SplashScreenTest, ClosedCoverLivesUntilItsLoadsHaveReported) {
    bool destroyed = false;
    auto* cover = engine::createWithInit<ProbeCover>();
    ASSERT_NE(cover, nullptr);
    cover->m_destroyed = &destroyed;
    lay(cover);
    cover->loadImageAsync("EngineTests/red_64x32.png");
    cover->loadArmatureFileAsync(kData + "empty_skeleton.ExportJson");
    cover->closeCoverLayer();  // closed before the loads report, as the 3 s limit does
    EXPECT_FALSE(coverOnStage());
    // The outstanding loads keep the cover alive after it has left the stage, as their reports
    // still call it. It is destroyed once both are in, and those late reports must not run the
    // callback again.
    EXPECT_FALSE(destroyed);
    stepFrames(3);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(m_closedAt.size(), 1u);
}

TEST_F(SplashScreenTest, MissingPictureMeansNoCover) {
    clinic_test::TempDir empty;
    engine::FileUtils::getInstance()->setSearchPaths({empty.path()});
    EXPECT_EQ(SplashScreen::create(), nullptr);
    // The advertisement cover fails in the same way, and the failure must leave the flag down, or
    // rooms would take a cover to be up.
    EXPECT_EQ(SplashScreen::create(ADS_CROSSPROMO), nullptr);
    EXPECT_FALSE(SplashScreen::isSplashScreenExist());
    EXPECT_TRUE(logContains("ui_loading.jpg"));
}

TEST_F(SplashScreenTest, MissingDotsLeaveAWorkingCover) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Read while the normal search paths still apply; the copy then becomes the one file the cover
    // can find.
    const std::string bytes = files->getStringFromFile("ui_loading.jpg");
    ASSERT_FALSE(bytes.empty());
    clinic_test::TempDir only;  // holds the cover picture and no dot
    ASSERT_TRUE(files->writeStringToFile(bytes, only.path() + "ui_loading.jpg"));
    const std::vector<std::string> paths = files->getSearchPaths();
    files->setSearchPaths({only.path()});
    SplashScreen* cover = lay(SplashScreen::create());
    // Restored before the fatal check below, so the paths come back even when no cover was made.
    files->setSearchPaths(paths);
    ASSERT_NE(cover, nullptr);
    // Six ticks at 0.3 s, more than a full round of the dots, so each step of the animation meets
    // the missing dots.
    step(2.0);  // the dot animation runs without dots
    cover->loadAdOnly();
    step(1.1);
    EXPECT_FALSE(coverOnStage());
}

}  // namespace
