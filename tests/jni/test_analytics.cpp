#include <gtest/gtest.h>

#include <functional>

#include "services/Analytics.h"
#include "services/AnalyticsJNI.h"
#include "services/EventHelper.h"
#include "tests/jni/support/JvmTest.h"

extern "C" JNIEXPORT void JNICALL Java_com_common_android_analyticscenter_AnalyticsCenterJni_nativeInit(JNIEnv*,
                                                                                                     jobject);

using jvmtest::LogCapture;
using Lines = std::vector<std::string>;

namespace {

const char* const kAnalytics = "com.common.android.analyticscenter.AnalyticsCenterJni";

class AnalyticsTest : public jvmtest::JvmTest {};

void callEverything() {
    Analytics* a = Analytics::getInstance();
    a->sendEvent("open", "map");
    a->sendEvent("open", std::map<std::string, std::string>{{"b", "2"}, {"a", "1"}});
    a->sendEvent("level", "exit", "label", -1L);
    a->sendScreenEvent("");
    a->setDebugMode(true);
    a->endSession();
}

}  // namespace

TEST_F(AnalyticsTest, BeforeNativeInitNothingReachesJava) {
    LogCapture log;
    callEverything();
    EXPECT_FALSE(Analytics::getInstance()->getDebugMode());
    EXPECT_EQ(javahost::calls(), Lines{});
    EXPECT_EQ(log.lines(), Lines{});
}

TEST_F(AnalyticsTest, CallsReachJavaWithConvertedArguments) {
    ASSERT_TRUE(javahost::startComponent(kAnalytics));
    callEverything();
    EXPECT_EQ(javahost::calls(), (Lines{"AnalyticsCenterJni.sendEvent(open,map)",
                                        "AnalyticsCenterJni.sendEvent(open,HashMap{a=1, b=2})",
                                        "AnalyticsCenterJni.sendEvent(level,exit,label,-1)",
                                        "AnalyticsCenterJni.sendScreenEvent()",
                                        "AnalyticsCenterJni.setDebugMode(true)", "AnalyticsCenterJni.endSession()"}));
    EXPECT_FALSE(Analytics::getInstance()->getDebugMode());
    javahost::setAnswer("AnalyticsCenterJni.getDebugMode", "true");
    EXPECT_TRUE(Analytics::getInstance()->getDebugMode());
}

TEST_F(AnalyticsTest, ParameterMaps) {
    ASSERT_TRUE(javahost::startComponent(kAnalytics));
    struct Case {
        std::map<std::string, std::string> parameters;
        const char* recorded;
    };
    const Case cases[] = {
        {{}, "AnalyticsCenterJni.sendEvent(e,HashMap{})"},
        {{{"level", "3"}}, "AnalyticsCenterJni.sendEvent(e,HashMap{level=3})"},
        {{{"", ""}}, "AnalyticsCenterJni.sendEvent(e,HashMap{=})"},
        // Texts end at their first zero byte.
        {{{std::string("key\0tail", 8), std::string("v\0w", 3)}}, "AnalyticsCenterJni.sendEvent(e,HashMap{key=v})"},
    };
    for (const auto& c : cases) {
        javahost::clearCalls();
        Analytics::getInstance()->sendEvent("e", c.parameters);
        EXPECT_EQ(javahost::calls(), Lines{c.recorded});
    }
    // Many entries: the local references of each entry are given back in the loop.
    std::map<std::string, std::string> many;
    for (int i = 0; i < 2000; ++i) many["k" + std::to_string(i)] = std::to_string(i);
    javahost::clearCalls();
    Analytics::getInstance()->sendEvent("many", many);
    ASSERT_EQ(javahost::calls().size(), 1u);
    EXPECT_NE(javahost::calls()[0].find("k1999=1999"), std::string::npos);
}

TEST_F(AnalyticsTest, JavaExceptionIsClearedAndLogged) {
    ASSERT_TRUE(javahost::startComponent(kAnalytics));
    javahost::setAnswer("AnalyticsCenterJni.sendEvent", "throw");
    javahost::setAnswer("AnalyticsCenterJni.getDebugMode", "throw");
    LogCapture log;
    Analytics::getInstance()->sendEvent("open", std::map<std::string, std::string>{{"a", "1"}});
    EXPECT_FALSE(Analytics::getInstance()->getDebugMode());
    EXPECT_FALSE(javahost::env()->ExceptionCheck());
    EXPECT_EQ(log.lines(), (Lines{"AnalyticsJNI::sendEvent raised a Java exception!",
                                  "AnalyticsJNI::getDebugMode raised a Java exception!"}));
    Analytics::getInstance()->sendScreenEvent("after");
    EXPECT_EQ(javahost::calls().back(), "AnalyticsCenterJni.sendScreenEvent(after)");
}

TEST_F(AnalyticsTest, MissingLastMethodLeavesTheOthersWorking) {
    ASSERT_TRUE(javahost::bindNative(
        "com.clinic.standins.partial.AnalyticsWithoutGetDebugMode", "nativeInit", "()V",
        reinterpret_cast<void*>(&Java_com_common_android_analyticscenter_AnalyticsCenterJni_nativeInit)));
    LogCapture log;
    ASSERT_TRUE(javahost::startComponent("com.clinic.standins.partial.AnalyticsWithoutGetDebugMode"));
    EXPECT_EQ(log.lines(), Lines{});  // this lookup has no failure text of its own
    callEverything();
    EXPECT_FALSE(Analytics::getInstance()->getDebugMode());
    EXPECT_EQ(javahost::calls().size(), 6u);
    EXPECT_EQ(javahost::calls().back(), "AnalyticsWithoutGetDebugMode.endSession()");

    log.clear();
    EXPECT_FALSE(AnalyticsJNI::getInstance()->init(javahost::env(), nullptr));
    EXPECT_EQ(log.lines(), Lines{"initial JNI Analytics class Failed!"});
}

TEST_F(AnalyticsTest, EventTableSendsItsLabels) {
    ASSERT_TRUE(javahost::startComponent(kAnalytics));
    struct Case {
        EventType type;
        int index;
        const char* label;  // empty: nothing is sent or logged
        const char* logLine;
    };
    const Case cases[] = {
        {EVENT_LEVEL_ENTRY, 0, "vantor1.0_core_chestsurgery",
         "category: chestsurgery action: entry label: vantor1.0_core_chestsurgery value: 0"},
        {EVENT_LEVEL_ENTRY, 1, "vantor1.0_core_hearttransplant",
         "category: heart transplant surgery action: entry label: vantor1.0_core_hearttransplant value: 0"},
        {EVENT_LEVEL_EXIT, 2, "vantor1.0_core_kneesurgery2",
         "category: knee surgery 2 action: exit label: vantor1.0_core_kneesurgery2 value: 0"},
        {EVENT_LEVEL_SKIP, 3, "vantor1.0_core_dentalsurgery",
         "category: dental surgery action: skip label: vantor1.0_core_dentalsurgery value: 0"},
        {EVENT_LEVEL_EXIT, 4, "vantor1.0_core_bloodtesting",
         "category: bloodtesting action: exit label: vantor1.0_core_bloodtesting value: 0"},
        {EVENT_LEVEL_ENTRY, 5, "vantor1.0_core_injection",
         "category: injection  action: entry label: vantor1.0_core_injection value: 0"},
        {EVENT_MINIGAME_ENTRY, 0, "vantor1.0_minigame-superman",
         "category: minigame-superman action: entry label: vantor1.0_minigame-superman value: 0"},
        {EVENT_MINIGAME_EXIT, 1, "vantor1.0_minigame-frogJump",
         "category: minigame-frogJump action: exit label: vantor1.0_minigame-frogJump value: 0"},
        {EVENT_MINIGAME_RESTART, 2, "vantor1.0_minigame-sorting",
         "category: minigame-sorting action: restart label: vantor1.0_minigame-sorting value: 0"},
        {EVENT_MINIGAME_ENTRY, 3, "vantor1.0_minigame-hitmice",
         "category: minigame-hitmice action: entry label: vantor1.0_minigame-hitmice value: 0"},
        {EVENT_HOME, 99, "vantor1.0_home", "category: home action: home label: vantor1.0_home value: 0"},
        {EVENT_STORY, -5, "vantor1.0_noncore_story",
         "category: story action: story label: vantor1.0_noncore_story value: 0"},
        {EVENT_MAP, 0, "vantor1.0_map", "category: map action: map label: vantor1.0_map value: 0"},
        {EVENT_LEVEL_FINISH, 0, "vantor1.0_levelfinish",
         "category: vantor1.0_levelfinish action: vantor1.0_levelfinish label: vantor1.0_levelfinish value: 1"},
        {EVENT_LEVEL_FINISH, 5, "vantor1.0_levelfinish",
         "category: vantor1.0_levelfinish action: vantor1.0_levelfinish label: vantor1.0_levelfinish value: 6"},
        {EVENT_LEVEL_ENTRY, 6, "", ""},
        {EVENT_LEVEL_SKIP, -1, "", ""},
        {EVENT_MINIGAME_EXIT, -1, "", ""},
        {EVENT_MINIGAME_RESTART, 4, "", ""},
        {static_cast<EventType>(2), 0, "", ""},
        {static_cast<EventType>(11), 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.index));
        javahost::clearCalls();
        LogCapture log("");
        EventHelper::sendEvent(c.type, c.index);
        if (*c.label) {
            EXPECT_EQ(javahost::calls(), Lines{std::string("AnalyticsCenterJni.sendScreenEvent(") + c.label + ")"});
            EXPECT_EQ(log.lines(), Lines{c.logLine});
        } else {
            EXPECT_EQ(javahost::calls(), Lines{});
            EXPECT_EQ(log.lines(), Lines{});
        }
    }
}
