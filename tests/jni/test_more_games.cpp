#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "services/MoreGamesJNI.h"
#include "services/QRVMoreGameManager.h"
#include "tests/jni/support/JvmTest.h"

using jvmtest::LogCapture;
using Lines = std::vector<std::string>;

namespace {

class MoreGamesBridgeTest : public jvmtest::JvmTest {
protected:
    QRVMoreGameManager* manager() { return QRVMoreGameManager::getInstance(); }
};

struct Probe : QRVMoreGameDelegate {
    int finished = 0;
    void downloadImagesFinished() override { ++finished; }
};

}  // namespace

TEST_F(MoreGamesBridgeTest, WithoutTheComponentEveryCallIsNeutralAndLogsItsLine) {
    LogCapture log;
    manager()->show(kMoreGameAnimation2, nullptr);
    manager()->refresh();
    MoreGamesJNI::getInstance()->refresh();
    EXPECT_EQ(manager()->getIconsPath(), Lines{});
    EXPECT_EQ(manager()->getDefaultAppIconPath(), "");
    EXPECT_EQ(manager()->getFirstAppIconPath(), "");
    EXPECT_EQ(manager()->getSmallButtonImagePath(), "");
    EXPECT_EQ(manager()->getButtonImagePath(), "");
    EXPECT_EQ(javahost::calls(), Lines{});
    EXPECT_EQ(log.lines(),
              (Lines{"MoreGamesJNI::show() failed!", "MoreGamesJNI::init failed!",
                     "MoreGamesJNI::refresh() failed!", "MoreGamesJNI::getIconsPath() failed!",
                     "get Method getDefaultAppIconPath Failed!", "get getFirstAppIconPath Failed!",
                     "get Method getSmallButtonImagePath Failed!", "get Method getButtonImagePath Failed!"}));
}

TEST_F(MoreGamesBridgeTest, ShowPassesTheTypeAndTheParametersAsAHashMap) {
    ASSERT_TRUE(jvmtest::startStandins());
    const std::map<std::string, std::string> parameters{{"b", "2"}, {"a", "é"}};
    struct Case {
        MoreGameAnimationType type;
        const std::map<std::string, std::string>* parameters;
        const char* recorded;
    };
    const Case cases[] = {
        {kMoreGameAnimation2, nullptr, "MoreGamesJni.show(2,HashMap{})"},
        {kMoreGameAnimation1, &parameters, "MoreGamesJni.show(1,HashMap{a=é, b=2})"},
    };
    for (const Case& c : cases) {
        javahost::clearCalls();
        manager()->show(c.type, c.parameters);
        EXPECT_EQ(javahost::calls(), Lines{c.recorded});
    }
    javahost::clearCalls();
    manager()->refresh();
    MoreGamesJNI::getInstance()->refresh();
    EXPECT_EQ(javahost::calls(), (Lines{"MoreGamesJni.init()", "MoreGamesJni.refreshIcons()"}));
}

TEST_F(MoreGamesBridgeTest, PathsComeBackLoggedAndNullsAreEmpty) {
    ASSERT_TRUE(jvmtest::startStandins());
    LogCapture log;
    EXPECT_EQ(manager()->getButtonImagePath(), "");
    EXPECT_EQ(manager()->getFirstAppIconPath(), "");
    EXPECT_EQ(manager()->getSmallButtonImagePath(), "");
    EXPECT_EQ(manager()->getDefaultAppIconPath(), "");
    EXPECT_EQ(
        log.lines(),
        (Lines{"Method getButtonImagePath return NULL!", "Method getFirstAppIconPath return NULL!",
               "Method getSmallButtonImagePath return NULL!", "Method getDefaultAppIconPath return NULL!"}));
    log.clear();
    javahost::setAnswer("MoreGamesJni.getButtonImagePath", "/sd/button.png");
    javahost::setAnswer("MoreGamesJni.getDefaultAppIconPath", "/sd/default.png");
    EXPECT_EQ(manager()->getButtonImagePath(), "/sd/button.png");
    EXPECT_EQ(manager()->getDefaultAppIconPath(), "/sd/default.png");
    EXPECT_EQ(log.lines(), (Lines{"----+++---/sd/button.png", "----+++---/sd/default.png"}));
}

TEST_F(MoreGamesBridgeTest, TheIconListStopsAtItsFirstNullElement) {
    ASSERT_TRUE(jvmtest::startStandins());
    struct Case {
        const char* answer;
        Lines expected;
    };
    const Case cases[] = {
        {"null", {}},
        {"", {}},
        {"/a.png|/b.png|/c.png", {"/a.png", "/b.png", "/c.png"}},
        {"/a.png|null|/c.png", {"/a.png"}},
        {"null|/b.png", {}},
    };
    for (const Case& c : cases) {
        javahost::setAnswer("MoreGamesJni.getIconsPath", c.answer);
        EXPECT_EQ(manager()->getIconsPath(), c.expected) << c.answer;
    }
    javahost::setAnswer("MoreGamesJni.getIconsPath", "throw");
    EXPECT_EQ(manager()->getIconsPath(), Lines{});
    EXPECT_FALSE(javahost::env()->ExceptionCheck());
}

TEST_F(MoreGamesBridgeTest, DownloadedPicturesReachTheCallbackThenTheDelegateOnTheEngineThread) {
    ASSERT_TRUE(jvmtest::startStandins());
    Probe probe;
    std::vector<std::string> order;
    manager()->m_pDelegate = &probe;
    manager()->m_imagesDownloadedCallback = [&] { order.push_back(probe.finished ? "late" : "callback"); };
    LogCapture log;
    ASSERT_TRUE(javahost::raise("com.common.android.moregame.MoreGamesJni", "downloaded"));
    EXPECT_EQ(probe.finished, 0) << "handed to the engine thread first";
    EXPECT_EQ(order, Lines{});
    jvmtest::runHandOffs();
    EXPECT_EQ(probe.finished, 1);
    EXPECT_EQ(order, Lines{"callback"});
    EXPECT_EQ(log.lines(), (Lines{"----------->MoreGamesJNI::onDownloadImagesFinished()",
                                  "----------->MoreGamesJNI::downloadImagesFinished is not null",
                                  "----------->MoreGamesJNI:delegate is not null"}));

    // Neither set: only the first line.
    manager()->m_pDelegate = nullptr;
    manager()->m_imagesDownloadedCallback = nullptr;
    log.clear();
    ASSERT_TRUE(javahost::raise("com.common.android.moregame.MoreGamesJni", "downloaded"));
    jvmtest::runHandOffs();
    EXPECT_EQ(log.lines(), Lines{"----------->MoreGamesJNI::onDownloadImagesFinished()"});
}
