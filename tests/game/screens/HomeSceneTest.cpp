/*
 * Drives the start screen from launch to leaving it, with the engine's clock moved by hand. After
 * a launch the order is fixed: a cover for 5 s, the logo's "show" for 1 s, then working buttons,
 * so tests step to moments on either side of these limits. The results are read from recorded Java
 * calls, recorded audio calls, stored values and the node tree. The fixture resets the static
 * flags before each test, because they outlive a scene.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "app/EncodedValues.h"
#include "app/StoredKeys.h"
#include "engine/base/Value.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Text.h"
#include "libs/QZPopups.h"
#include "libs/QZTouchableSprite.h"
#include "services/QRVMoreGameButton.h"
#include "tests/game/screens/HomeFixture.h"

using home_test::HomeFixture;
using Lines = std::vector<std::string>;

namespace {

class HomeSceneTest : public HomeFixture {
protected:
    bool crossPromoAsked() const { return !jvmtest::callsOf("CrosspromoAdsJni.show").empty(); }
    engine::Node* exitDialog() const { return find("exit_dialog"); }
    // The fallback of -1 tells a value that was never written from a stored 0.
    int storedInt(const char* key) const { return engine::Value::parseInt(getIntEncoded(key, -1)); }
};

}  // namespace

TEST_F(HomeSceneTest, AtLaunchTheCoverStandsFiveSecondsThenTheLogoWakesTheScreen) {
    HomeScene* home = launch();
    ASSERT_NE(home, nullptr);
    engine::Node* cover = home->getChildByName(SplashScreen::kNodeName);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getLocalZOrder(), 200);
    EXPECT_FALSE(home->getStartBtn()->isVisible());

    // 4.8 s lies just before the end of the cover and the next step, to 5.2 s, just after it. The
    // logo is then in its "show", which ends at about 6 s.
    step(4.8);
    EXPECT_NE(home->getChildByName(SplashScreen::kNodeName), nullptr);
    EXPECT_TRUE(audioFiles("playMusic").empty());
    step(0.4);
    EXPECT_EQ(home->getChildByName(SplashScreen::kNodeName), nullptr) << "closed after 5 s";
    EXPECT_EQ(home->getLogo()->getAnimation()->getCurrentMovementID(), "show");
    EXPECT_FALSE(crossPromoAsked());
    EXPECT_FALSE(home->getStartBtn()->isVisible());

    // The logo's "show" (1 s) ends: the advertisement, "stand_by", the play button, the buttons.
    step(1.0);
    EXPECT_TRUE(crossPromoAsked());
    EXPECT_EQ(home->getLogo()->getAnimation()->getCurrentMovementID(), "stand_by");
    EXPECT_TRUE(home->getStartBtn()->isVisible());

    // The start sounds, 1 s after the cover: the music, then the two voices 2 s apart.
    EXPECT_EQ(audioFiles("playMusic"), Lines{"Sounds/StartPage/Technology.mp3"});
    EXPECT_EQ(audioFiles("playEffect"), Lines{"Sounds/StartPage/LOGO2.mp3"});
    step(2.0);
    EXPECT_EQ(audioFiles("playEffect"), (Lines{"Sounds/StartPage/LOGO2.mp3", "Sounds/StartPage/LOGO1.mp3"}));
}

TEST_F(HomeSceneTest, TheLayoutButtonsAreDeadUntilTheLogoHasShown) {
    launch();
    step(5.5);  // the cover is gone, "show" still plays
    tapNode("btn_moregames");
    EXPECT_EQ(countCalls("MoreGamesJni.show"), 0);
    step(1.0);
    tapNode("btn_moregames");
    EXPECT_EQ(jvmtest::callsOf("MoreGamesJni.show"), Lines{"MoreGamesJni.show(2,HashMap{})"});
}

TEST_F(HomeSceneTest, FromTheMapThereIsNoCoverAndTheLogoPlaysAtOnce) {
    // Passing an advertisement kind selects the entry without a cover, so the times that otherwise
    // count from the close of the cover count from the entry: 1.1 s is past both the logo's "show"
    // and the delay of the music.
    engine::Scene* scene = runScene(HomeScene::createScene(ADS_CROSSPROMO));
    ASSERT_NE(scene, nullptr);
    HomeScene* home = findAs<HomeScene>("HomeScene");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->getChildByName(SplashScreen::kNodeName), nullptr);
    EXPECT_EQ(home->getLogo()->getAnimation()->getCurrentMovementID(), "show");
    EXPECT_TRUE(audioFiles("playMusic").empty());
    step(1.1);
    EXPECT_EQ(audioFiles("playMusic"), Lines{"Sounds/StartPage/Technology.mp3"});
    EXPECT_TRUE(home->getStartBtn()->isVisible());
    EXPECT_TRUE(crossPromoAsked());
}

TEST_F(HomeSceneTest, EnteringSendsTheHomeEvent) {
    launch();
    EXPECT_EQ(jvmtest::callsOf("AnalyticsCenterJni.sendScreenEvent"),
              Lines{"AnalyticsCenterJni.sendScreenEvent(vantor1.0_home)"});
}

TEST_F(HomeSceneTest, AFreshInstallGetsTheFirstRunDefaultsAndALaterLaunchKeepsThePlayersValues) {
    launch();
    EXPECT_EQ(getStringEncoded(StoredKeys::kCurrencyInitialized, "", false), StoredKeys::kMarkerValue);
    EXPECT_EQ(storedInt(StoredKeys::kGems), 4000);
    EXPECT_EQ(storedInt(StoredKeys::kCoins), 0);
    EXPECT_EQ(storedInt(StoredKeys::kProgress), 0);
    EXPECT_EQ(storedInt(StoredKeys::kLitLevel), 0);

    // The player's values since then survive the next launch.
    setIntEncoded(StoredKeys::kGems, 17);
    setIntEncoded(StoredKeys::kCoins, 900);
    setIntEncoded(StoredKeys::kProgress, 3);
    setIntEncoded(StoredKeys::kLitLevel, 3);
    launch();
    EXPECT_EQ(storedInt(StoredKeys::kGems), 17);
    EXPECT_EQ(storedInt(StoredKeys::kCoins), 900);
    EXPECT_EQ(storedInt(StoredKeys::kProgress), 3);
    EXPECT_EQ(storedInt(StoredKeys::kLitLevel), 3);
}

TEST_F(HomeSceneTest, ASettingsFileThatCannotBeReadIsNotOverwrittenByTheFirstRunDefaults) {
    setStringEncoded(StoredKeys::kCurrencyInitialized, StoredKeys::kMarkerValue, false);
    setIntEncoded(StoredKeys::kLitLevel, 5);
    setIntEncoded(StoredKeys::kProgress, 5);
    setIntEncoded(StoredKeys::kCoins, 3000);
    // Dropping the instance makes the next getInstance load the settings from the file again, as a
    // new run would.
    engine::UserDefault::destroyInstance();
    // This run cannot open the file (the retry fails too): it starts as a first run, in memory.
    engine::FileIO::failNext(engine::FileIO::Op::Open, EMFILE, 2);
    // Loads the settings at once, so that both prepared failures are used up on this file and not
    // on another one opened during the launch.
    engine::UserDefault::getInstance();
    launch();
    // 0 is the first-run default: neither the stored 3000 nor the -1 of a value that was not
    // written.
    EXPECT_EQ(storedInt(StoredKeys::kCoins), 0);
    EXPECT_TRUE(logContains("could not be read (Too many open files); it will not be overwritten in this run"));

    engine::UserDefault::destroyInstance();  // the next run reads the file
    EXPECT_EQ(storedInt(StoredKeys::kCoins), 3000);
    EXPECT_EQ(storedInt(StoredKeys::kProgress), 5);
    EXPECT_EQ(storedInt(StoredKeys::kLitLevel), 5);
}

TEST_F(HomeSceneTest, TheTwoFirstRunTestsAreIndependent) {
    // Currencies were set up, the map marker never was: only progress and lit level are written.
    setStringEncoded(StoredKeys::kCurrencyInitialized, StoredKeys::kMarkerValue, false);
    // The stored 4 falls back to 0 because progress follows the map marker, while the 12 gems stay
    // because the currency marker is there. Coins were never stored and are not filled in.
    setIntEncoded(StoredKeys::kGems, 12);
    setIntEncoded(StoredKeys::kProgress, 4);
    launch();
    EXPECT_EQ(storedInt(StoredKeys::kGems), 12);
    EXPECT_EQ(storedInt(StoredKeys::kCoins), -1) << "not written";
    EXPECT_EQ(storedInt(StoredKeys::kProgress), 0);
    EXPECT_EQ(storedInt(StoredKeys::kLitLevel), 0);
}

TEST_F(HomeSceneTest, ASecondPressWithinHalfASecondIsIgnored) {
    launchAwake();
    tapNode("btn_moregames");
    step(0.3);
    tapNode("btn_moregames");
    EXPECT_EQ(countCalls("MoreGamesJni.show"), 1);
    // The third press comes about 0.6 s after the first but only 0.3 s after the ignored one. It
    // is taken, so an ignored press does not start the half second again.
    step(0.3);
    tapNode("btn_moregames");
    EXPECT_EQ(jvmtest::callsOf("MoreGamesJni.show"),
              (Lines{"MoreGamesJni.show(2,HashMap{})", "MoreGamesJni.show(2,HashMap{})"}));
    EXPECT_EQ(countFiles("playEffect", HomeScene::kButtonSound), 0) << "the more-games button makes no sound";
}

TEST_F(HomeSceneTest, EachReturnFromTheMiniGamesLaysOneAdvertisementCover) {
    HomeScene* home = launchAwake();
    engine::Scene* homeScene = runningScene();
    // The second round shows that the first left nothing behind: the button works again, and the
    // new return lays one cover, not two.
    for (int round = 0; round < 2; ++round) {
        clearAudio();
        tapNode("btn_mini");
        EXPECT_EQ(countFiles("playEffect", HomeScene::kButtonSound), 1);
        // The press sets this flag and the return to the start screen clears it; that is how the
        // screen tells coming back from the mini games from its first entry.
        EXPECT_TRUE(HomeScene::SHOW_CROSS_ADS);
        // Leaves time for the chooser to arrive. No cover may be laid yet, since it belongs to the
        // return.
        step(1.1);
        ASSERT_NE(runningScene(), homeScene) << "the chooser is pushed over the start screen";
        EXPECT_EQ(home->getChildByName(SplashScreen::kNodeName), nullptr);

        director()->popScene();
        stepFrames(1);
        ASSERT_EQ(runningScene(), homeScene);
        EXPECT_FALSE(HomeScene::SHOW_CROSS_ADS);
        const auto covers = childrenNamed(home, SplashScreen::kNodeName);
        ASSERT_EQ(covers.size(), 1u);
        EXPECT_EQ(covers[0]->getLocalZOrder(), 400);
        EXPECT_FALSE(home->isBusy());
        // Just past the cover's limit of 3 s, as no advertisement event is raised here.
        step(3.1);
        EXPECT_EQ(home->getChildByName(SplashScreen::kNodeName), nullptr) << "closed after 3 s at the latest";
    }
}

TEST_F(HomeSceneTest, TheBackKeyOpensOneExitDialogAndOnlyYesQuits) {
    launchAwake();
    backKey();
    engine::Node* dialog = exitDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), 200);
    // The children of the layout are looked up through the popup, so the node must really be a
    // QZPopups and not merely carry the name.
    auto* popup = dynamic_cast<namespaceQZ::QZPopups*>(dialog);
    ASSERT_NE(popup, nullptr);
    auto* text = dynamic_cast<engine::ui::Text*>(popup->findUIChildByName("text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Are you sure you want to exit the game?");
    EXPECT_FALSE(popup->findUIChildByName("text_1")->isVisible());
    EXPECT_FALSE(popup->findUIChildByName("text_2")->isVisible());

    // The back key again while the dialog is open: still one dialog.
    backKey();
    EXPECT_EQ(childrenNamed(findAs<HomeScene>("HomeScene"), "exit_dialog").size(), 1u);

    // "No" closes it and frees the screen.
    clearAudio();
    tapNode("btn_no");
    // The dialog is gone only after a frame. The screen must also stop being busy, or the back key
    // below could not open the dialog again.
    stepFrames(1);
    EXPECT_EQ(exitDialog(), nullptr);
    EXPECT_FALSE(findAs<HomeScene>("HomeScene")->isBusy());
    EXPECT_FALSE(director()->hasEnded());
    EXPECT_GE(countFiles("playEffect", HomeScene::kButtonSound), 1);
    EXPECT_TRUE(jvmtest::callsOf("AnalyticsCenterJni.endSession").empty());

    // "Yes" ends the session and the engine.
    backKey();
    ASSERT_NE(exitDialog(), nullptr);
    tapNode("btn_yes");
    // Checked against the "No" branch above, where neither the session nor the engine ended.
    EXPECT_EQ(jvmtest::callsOf("AnalyticsCenterJni.endSession"), Lines{"AnalyticsCenterJni.endSession()"});
    EXPECT_TRUE(director()->hasEnded());
}

TEST_F(HomeSceneTest, ThePlayButtonWaitsForTheLogoAndTakesOneTouch) {
    HomeScene* home = launch();
    namespaceQZ::QZTouchableSprite* play = home->getStartBtn();
    const engine::Vec2 centre = worldCenter(play);
    EXPECT_NEAR(centre.x, 320.f, 0.5f);
    // The cover is gone but "show" still plays, so the button is hidden and a touch at its centre
    // must do nothing.
    step(5.5);
    tap(centre);
    EXPECT_EQ(countFiles("playEffect", "Sounds/StartPage/play.mp3"), 0) << "hidden until the logo has shown";

    step(1.0);
    // Beside the button (inside the pulse's reach but outside its own rectangle): not taken.
    const engine::Size size = play->getContentSize();
    // The point is 4 points to the right of the button's edge at half its height, given in the
    // button's own space and converted to the world.
    tap(play->convertToWorldSpace(engine::Vec2(size.width + 4.f, size.height / 2.f)));
    EXPECT_EQ(countFiles("playEffect", "Sounds/StartPage/play.mp3"), 0);

    tap(worldCenter(play));
    EXPECT_EQ(countFiles("playEffect", "Sounds/StartPage/play.mp3"), 1);
    EXPECT_TRUE(home->isBusy());
    bool sparkle = false;
    // The particle effect is looked for two levels down, among the children of the screen's
    // layers, by type because no name is relied on.
    for (engine::Node* layer : home->getChildren())
        for (engine::Node* child : layer->getChildren())
            if (dynamic_cast<engine::ParticleSystem*>(child)) sparkle = true;
    EXPECT_TRUE(sparkle);
    tap(worldCenter(play));
    EXPECT_EQ(countFiles("playEffect", "Sounds/StartPage/play.mp3"), 1) << "the screen is being left";

    // 1 s later the effects stop and the story fades in over 1 s.
    clearAudio();
    // Just past the 1 s wait after the touch; the following 1.1 s cover the 1 s fade, after which
    // only the story is found.
    step(1.05);
    int stops = 0;
    for (const auto& call : audioCalls())
        if (call.op == "stopAllEffects") ++stops;
    EXPECT_GE(stops, 1);
    step(1.1);
    EXPECT_NE(find("StoryScene"), nullptr);
    EXPECT_EQ(find("HomeScene"), nullptr);
}

TEST_F(HomeSceneTest, PrivacyAndRatingOpenTheHostActivitysPages) {
    launchAwake();
    tapNode("btn_privacy");
    tapNode("btn_rate");
    // Each button first asks for the current activity and then calls the page on it, which gives
    // two calls per press.
    EXPECT_EQ(jvmtest::callsOf("AppActivity"),
              (Lines{"AppActivity.mainActivity()", "AppActivity.showPravicyPage()",
                     "AppActivity.mainActivity()", "AppActivity.showRateusPage()"}));

    // No activity: nothing is called on it.
    JNIEnv* env = javahost::env();
    jclass cls = env->FindClass("com/plumbrook/android_tavelmend/AppActivity");
    ASSERT_NE(cls, nullptr);
    env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, "clear", "()V"));
    env->DeleteLocalRef(cls);
    javahost::clearCalls();
    tapNode("btn_privacy");
    EXPECT_EQ(jvmtest::callsOf("AppActivity"), Lines{"AppActivity.mainActivity()"});
}

TEST_F(HomeSceneTest, TheLargeMoreGamesButtonSitsBottomRightAboveEverything) {
    HomeScene* home = launch();
    QRVMoreGameButton* more = nullptr;
    for (engine::Node* child : home->getChildren())
        if (auto* button = dynamic_cast<QRVMoreGameButton*>(child)) more = button;
    ASSERT_NE(more, nullptr);
    EXPECT_FALSE(more->isSmall());
    EXPECT_EQ(more->getLocalZOrder(), 9999);
    EXPECT_FALSE(more->isVisible()) << "the stand-in has downloaded no pictures";
    // A phone of density 2 in a 640 x 960 frame: a raised margin of 60 dp is 120 points.
    EXPECT_FLOAT_EQ(more->getPositionX(), 640.f - 18.f - 103.f / 2.f);
    EXPECT_FLOAT_EQ(more->getPositionY(), 120.f + 142.f / 2.f);
}

TEST_F(HomeSceneTest, TheLogoDataGoesWithTheScreen) {
    launch();
    EXPECT_TRUE(engine::ArmatureDataManager::getInstance()->isFileLoaded(HomeScene::kLogoFile));
    // Replacing the scene destroys the start screen within the next frames, and the logo's data
    // must be unloaded with it.
    runEmptyScene();
    stepFrames(2);
    EXPECT_FALSE(engine::ArmatureDataManager::getInstance()->isFileLoaded(HomeScene::kLogoFile));
}

TEST_F(HomeSceneTest, WithoutItsLayoutTheScreenIsNotMade) {
    // With the writable folder as the only search path the layout cannot be found. Both ways of
    // making the scene then return null, which callers have to check before running it.
    engine::FileUtils::getInstance()->setSearchPaths({engine::FileUtils::getInstance()->getWritablePath()});
    EXPECT_EQ(HomeScene::createScene(), nullptr);
    EXPECT_EQ(HomeScene::createScene(ADS_CROSSPROMO), nullptr);
}
