#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "services/QRVMoreGameButton.h"
#include "services/QRVMoreGameManager.h"
#include "tests/jni/support/JvmTest.h"
#include "tests/support/EngineTest.h"

namespace {

// The Java class in whose name the tests raise events.
const char* const kMoreGames = "com.common.android.moregame.MoreGamesJni";

// The more-games stand-in answers with pictures written into the test's own folder.
class MoreGameButtonTest : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(jvmtest::startStandins());
        // Selects the second entry of the icon list for the first change, which the test of the
        // icon turns relies on.
        QRVMoreGameButton::s_iconCounter = 1;
        QRVMoreGameButton::needStopAudioEffects = false;
        m_dir = engine::FileUtils::getInstance()->getWritablePath();
        // File names are appended directly to this folder, so it has to end in a slash.
        if (!m_dir.empty() && m_dir.back() != '/') m_dir += '/';
        engine::Scene* scene = runEmptyScene();
        m_layer = engine::Layer::create();
        // The scene owns the layer, and m_layer is a plain pointer that is valid while that scene
        // lives.
        scene->addChild(m_layer);
    }

    // A picture file of that size; answers its absolute path.
    std::string picture(const std::string& name, int width, int height) {
        // The new image starts with one reference and the RefPtr adds a second. The release() that
        // follows drops the first, so the image is freed when the helper returns.
        engine::RefPtr<engine::Image> image(new engine::Image());
        image->release();
        // Four bytes for each pixel, all of the same value; the tests look at sizes, not at
        // colours.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4), 180);
        // ASSERT_TRUE cannot be used here, as it returns without a value and this function returns
        // a string.
        EXPECT_TRUE(image->initWithRawData(pixels.data(), width, height));
        const std::string path = m_dir + name;
        EXPECT_TRUE(image->saveToFile(path));
        return path;
    }
    // The button picture is twice the default button size of 103 x 142 and the icon half the
    // default 160, so wrong scaling shows in either direction.
    void answerLargePictures() {
        javahost::setAnswer("MoreGamesJni.getButtonImagePath", picture("button.png", 206, 284));
        javahost::setAnswer("MoreGamesJni.getFirstAppIconPath", picture("first.png", 80, 80));
    }
    void downloaded() {
        // A failed assertion leaves just this helper; the calling test continues.
        ASSERT_TRUE(javahost::raise(kMoreGames, "downloaded"));
        stepFrames(3);  // the hand-off, then initButton one frame later
    }
    // The layer takes the button over when it is placed, so the returned pointer is good until the
    // button is removed.
    QRVMoreGameButton* placedLarge() {
        QRVMoreGameButton* button = QRVMoreGameButton::create(false);
        button->showButton(m_layer, true);
        return button;
    }
    // Counts the plays recorded so far, so an unchanged number between two calls means that the
    // sound was not played again.
    int zings() const {
        int n = 0;
        for (const auto& f : audioFiles("playEffect"))
            if (f == QRVMoreGameButton::kSoundFile) ++n;
        return n;
    }
    // The test icons differ in width, which makes the width a way to tell which one is showing.
    // The button must already have an icon.
    static float iconWidth(QRVMoreGameButton* button) {
        return button->getIconSprite()->getTexture()->getContentSize().width;
    }

    std::string m_dir;
    engine::Layer* m_layer = nullptr;
};

}  // namespace

TEST_F(MoreGameButtonTest, TheLargeFormStaysHiddenUntilThePicturesArriveThenScalesIn) {
    QRVMoreGameButton* button = placedLarge();
    stepFrames(3);
    EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(button->getIconSprite(), nullptr);

    answerLargePictures();
    downloaded();
    ASSERT_TRUE(button->isVisible());
    ASSERT_NE(button->getIconSprite(), nullptr);
    // The picture is shrunk to the default size: 103 / 206 and 142 / 284 are both 0.5.
    EXPECT_FLOAT_EQ(button->getScaleX(), 103.f / 206.f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 142.f / 284.f);
    EXPECT_EQ(zings(), 1);
    // Gives the entrance time to finish before the icon's scale is read; 80 points enlarged to 160
    // make a scale of 2.
    step(0.25);
    EXPECT_NEAR(button->getIconSprite()->getScale(), 160.f / 80.f, 1e-3);
    // The icon sits masked inside the button, 176 points up.
    engine::Node* clip = button->getIconSprite()->getParent();
    EXPECT_EQ(clip->getParent(), button);
    // Measured in the unscaled button picture: 103 is half of its 206 points of width.
    EXPECT_EQ(clip->getPosition(), engine::Vec2(103.f, 176.f));

    // A second download while shown changes the picture without a second entrance.
    downloaded();
    EXPECT_EQ(zings(), 1);
}

TEST_F(MoreGameButtonTest, AtPositionZeroTheLargeFormWaitsForAPlace) {
    answerLargePictures();
    QRVMoreGameButton* button = QRVMoreGameButton::create(false);
    // Added by hand and left at (0, 0), which counts as not placed yet. Having the pictures is
    // then not enough to show the button.
    m_layer->addChild(button);
    stepFrames(3);
    EXPECT_FALSE(button->isVisible());
    button->setPosition(200.f, 300.f);
    // Setting a position does not show the button by itself; this call checks the conditions
    // again.
    button->showButton();
    EXPECT_TRUE(button->isVisible());
    stepFrames(1);
    // The entrance must leave the position it was given alone.
    EXPECT_EQ(button->getPosition(), engine::Vec2(200.f, 300.f));
}

TEST_F(MoreGameButtonTest, IconsTakeTurnsEverySevenSecondsStartingWithTheSecond) {
    answerLargePictures();
    const std::string icons =
        picture("a.png", 40, 40) + "|" + picture("b.png", 50, 50) + "|" + picture("c.png", 60, 60);
    javahost::setAnswer("MoreGamesJni.getIconsPath", icons);
    QRVMoreGameButton* button = placedLarge();
    stepFrames(3);
    ASSERT_TRUE(button->isVisible());
    // The first app icon, 80 points wide, is shown first and does not belong to the list that
    // takes turns.
    EXPECT_EQ(iconWidth(button), 80.f);
    std::vector<float> shown;
    // Shifts the samples 0.4 s past each change, after the fade of 0.3 s; sampled at the change
    // itself, the old icon would still be there.
    step(0.4);  // each change fades the old icon out over 0.3 s first
    for (int turn = 0; turn < 4; ++turn) {
        step(7.0);
        shown.push_back(iconWidth(button));
    }
    // The counter starts at 1, so the indices run 1, 2, 0, 1 and the widths 50, 60, 40, 50.
    EXPECT_EQ(shown, (std::vector<float>{50.f, 60.f, 40.f, 50.f}));
    step(0.5);
    EXPECT_NEAR(button->getIconSprite()->getScale(), 160.f / 50.f, 1e-3);
    EXPECT_EQ(button->getIconSprite()->getOpacity(), 255);
}

TEST_F(MoreGameButtonTest, TheSmallFormSpinsInAndBurstsEverySevenSeconds) {
    javahost::setAnswer("MoreGamesJni.getSmallButtonImagePath", picture("small.png", 45, 48));
    QRVMoreGameButton* button = QRVMoreGameButton::create(true);
    m_layer->addChild(button);
    stepFrames(3);
    ASSERT_TRUE(button->isVisible());
    // Three frames in, the button is visible but the spin has hardly begun; it ends at 0.
    EXPECT_LT(button->getRotation(), -150.f);
    step(0.6);
    EXPECT_FLOAT_EQ(button->getRotation(), 0.f);
    // The default small size is 90 x 96, so a picture of 45 x 48 is drawn at scale 2.
    EXPECT_NEAR(button->getScaleX(), 90.f / 45.f, 0.1f);
    EXPECT_NEAR(button->getScaleY(), 96.f / 48.f, 0.1f);
    // Counts the particle systems that are still children of the button. One that has ended must
    // have been removed, or it would be counted again with the next burst.
    auto bursts = [button] {
        int n = 0;
        for (engine::Node* child : button->getChildren())
            if (dynamic_cast<engine::ParticleSystem*>(child)) ++n;
        return n;
    };
    step(2.5);
    EXPECT_EQ(bursts(), 0) << "the entrance burst has ended";
    // The steps add up to 0.05 + 0.6 + 2.5 + 4.5 = 7.65 s, shortly after the burst at 7 s and
    // before it has faded.
    step(4.5);  // 7 s after the button was made
    EXPECT_EQ(bursts(), 1);
}

TEST_F(MoreGameButtonTest, PicturesThatCannotBeUsedKeepTheButtonHidden) {
    // The button picture is good in every round, so the icon alone decides the result.
    const std::string button = picture("button.png", 206, 284);
    // A folder with a picture's name: the path exists, but it is no regular file.
    const std::string dir = m_dir + "folder.png";
    ::mkdir(dir.c_str(), 0700);
    const std::string big = m_dir + "big.png";
    {
        // The block closes the stream, so all bytes are on disk before the button looks at the
        // file. It is one byte over the limit.
        std::ofstream out(big, std::ios::binary);
        out << std::string(static_cast<std::size_t>(QRVMoreGameManager::kMaxPictureBytes) + 1, 'x');
    }
    const std::string notPng = m_dir + "script.sh";
    std::ofstream(notPng) << "echo hi\n";
    // The last entry is refused as a relative path; the others fail as absent, a folder, too large
    // or not a PNG.
    const std::string cases[] = {m_dir + "missing.png", dir, big, notPng, "relative/name.png"};
    for (const std::string& icon : cases) {
        SCOPED_TRACE(icon);
        javahost::setAnswer("MoreGamesJni.getButtonImagePath", button);
        javahost::setAnswer("MoreGamesJni.getFirstAppIconPath", icon);
        QRVMoreGameButton* more = placedLarge();
        stepFrames(3);
        EXPECT_FALSE(more->isVisible());
        EXPECT_EQ(more->getIconSprite(), nullptr);
        // Takes the button away so that the next round starts with an empty layer.
        more->removeFromParent();
    }
}

TEST_F(MoreGameButtonTest, ATouchClicksOnlyWhenItEndsOnTheButton) {
    answerLargePictures();
    QRVMoreGameButton* button = placedLarge();
    int clicks = 0;
    // The lambda refers to local variables of this test, which is fine while the button is not
    // touched after the test body ends.
    button->setClickCall([&](QRVMoreGameButton* b) {
        EXPECT_EQ(b, button);
        ++clicks;
    });
    stepFrames(3);
    ASSERT_TRUE(button->isVisible());
    // Lets the entrance finish, so that the button has its full size when it is touched.
    step(0.3);
    const engine::Vec2 centre = button->getPosition();

    touchDown(centre);
    EXPECT_EQ(button->getColor(), engine::Color3B::GRAY);
    // Released far outside the button: the grey goes away, but no click is reported.
    touchUp(engine::Vec2(10.f, 900.f));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->getColor(), engine::Color3B::WHITE);

    tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->getColor(), engine::Color3B::WHITE);

    // Everything a click in the game does: the more-games screen with animation type 2.
    javahost::clearCalls();
    QRVMoreGameButton::showMoreGames();
    EXPECT_EQ(jvmtest::callsOf("MoreGamesJni.show"),
              std::vector<std::string>{"MoreGamesJni.show(2,HashMap{})"});
}

TEST_F(MoreGameButtonTest, AHiddenButtonTakesNoTouch) {
    QRVMoreGameButton* button = placedLarge();
    // Without a size the tap would miss the button anyway; with one, being hidden is the sole
    // reason for the touch to be ignored.
    button->setTextureRect(engine::Rect(0, 0, 100, 100));  // a size, but no pictures from Java
    int clicks = 0;
    button->setClickCall([&](QRVMoreGameButton*) { ++clicks; });
    stepFrames(3);
    ASSERT_FALSE(button->isVisible());
    tap(button->getPosition());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->getColor(), engine::Color3B::WHITE);
}

TEST_F(MoreGameButtonTest, PlacementFollowsTheDeviceTheDensityAndTheRaise) {
    struct Case {
        const char* what;
        float frameWidth, frameHeight;
        const char* tablet;
        const char* density;
        bool raised;
        float centreY;  // margin + 142 / 2
    };
    // The first figure is the margin below the button and 71 is half its default height of 142: a
    // raised button on a portrait phone has its centre at 60 + 71 = 131. With density 0 the margin
    // becomes 0, so the button rests on the lower edge.
    const Case cases[] = {
        {"phone portrait, raised", 960, 1920, "false", "2", true, 60 + 71},
        {"phone landscape, raised", 1920, 960, "false", "2", true, 184 + 71},
        {"tablet, raised", 960, 1920, "true", "2", true, 100 + 71},
        {"not raised", 960, 1920, "false", "2", false, 10 + 71},
        {"no density yet", 960, 1920, "false", "0", true, 0 + 71},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // View size, tablet answer and density all have to be set before the button is placed,
        // since placement works from them.
        view()->setFrameSize(c.frameWidth, c.frameHeight);
        view()->setDesignResolutionSize(640, 960, engine::ResolutionPolicy::NO_BORDER);
        javahost::setAnswer("SystemFunction.isTablet", c.tablet);
        javahost::setAnswer("SystemFunction.densityScale", c.density);
        QRVMoreGameButton* button = QRVMoreGameButton::create(true);
        button->showButton(m_layer, c.raised);
        EXPECT_FLOAT_EQ(button->getPositionY(), c.centreY);
        // The right edge keeps 18 points of distance: on a layer 640 wide the centre is at 640 -
        // 18 - 51.5 = 570.5. Both axes use the 103 x 142 of the large form, although this button
        // is a small one.
        EXPECT_FLOAT_EQ(button->getPositionX(), m_layer->getContentSize().width - 18.f - 103.f / 2.f);
        EXPECT_EQ(button->getParent(), m_layer);
        EXPECT_EQ(button->getLocalZOrder(), 9999);
        // A second placement moves it but does not add it again.
        button->showButton(m_layer, false);
        EXPECT_EQ(m_layer->getChildren().back(), button);
        button->removeFromParent();
    }
    QRVMoreGameButton::create(true)->showButton(nullptr, true);  // no parent: nothing
}

TEST_F(MoreGameButtonTest, AZeroSizeRestoresTheDefault) {
    QRVMoreGameButton* button = QRVMoreGameButton::create(false);
    button->setButtonSize(engine::Size(50, 60));
    button->setSmallButtonSize(engine::Size(20, 30));
    button->setIconSize(engine::Size(70, 70));
    EXPECT_EQ(button->getButtonSize(), engine::Size(50, 60));
    EXPECT_EQ(button->getIconSize(), engine::Size(70, 70));
    // A zero size does not make the button vanish but brings back the built-in one: 103 x 142, 90
    // x 96 and 160 x 160.
    button->setButtonSize(engine::Size(0, 0));
    button->setSmallButtonSize(engine::Size(0, 0));
    button->setIconSize(engine::Size(0, 0));
    EXPECT_EQ(button->getButtonSize(), engine::Size(103, 142));
    EXPECT_EQ(button->getSmallButtonSize(), engine::Size(90, 96));
    EXPECT_EQ(button->getIconSize(), engine::Size(160, 160));
}

TEST_F(MoreGameButtonTest, TheNewestButtonStaysTheDelegateWhenAnOlderOneGoes) {
    // Held by this reference alone and not added to the layer, so letting go of it is enough to
    // destroy the button.
    engine::RefPtr<QRVMoreGameButton> older(QRVMoreGameButton::create(false));
    QRVMoreGameButton* newer = QRVMoreGameButton::create(true);
    m_layer->addChild(newer);
    // Creating a button makes it the delegate, replacing the one before.
    EXPECT_EQ(QRVMoreGameManager::getInstance()->m_pDelegate, newer);
    // The older button may clear the delegate on its way out only if it still is the delegate;
    // otherwise the newer one would miss its downloads. The frame that follows lets pending
    // releases take effect.
    older = nullptr;
    stepFrames(1);
    EXPECT_EQ(QRVMoreGameManager::getInstance()->m_pDelegate, newer);
    newer->removeFromParent();
    stepFrames(1);
    // The last button does clear the pointer, which would otherwise dangle when the next download
    // arrives.
    EXPECT_EQ(QRVMoreGameManager::getInstance()->m_pDelegate, nullptr);
    // A download with no button left is harmless.
    ASSERT_TRUE(javahost::raise(kMoreGames, "downloaded"));
    stepFrames(2);
}

TEST_F(MoreGameButtonTest, EachButtonAsksTheComponentForItsPictures) {
    // Drops calls recorded earlier, so that the single init() belongs to the button created next.
    // It is made on creation, before the button has any parent.
    javahost::clearCalls();
    QRVMoreGameButton::create(true);
    EXPECT_EQ(jvmtest::callsOf("MoreGamesJni.init"), std::vector<std::string>{"MoreGamesJni.init()"});
}
