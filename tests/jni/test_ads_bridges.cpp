#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "services/AdsManager.h"
#include "services/BannerAds.h"
#include "services/BannerAdsJNI.h"
#include "services/CrosspromoAds.h"
#include "services/CrosspromoAdsJNI.h"
#include "services/InterstitialAds.h"
#include "services/InterstitialAdsJNI.h"
#include "services/NativeBannerAdsJNI.h"
#include "services/QRVNativeAds.h"
#include "services/RectAds.h"
#include "services/RectAdsJNI.h"
#include "services/RewardedAds.h"
#include "services/RewardedAdsJNI.h"
#include "tests/jni/support/JvmTest.h"

extern "C" JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeInit(JNIEnv*, jobject);

using jvmtest::LogCapture;
using Lines = std::vector<std::string>;

namespace {

// Prefix for the full class names that startComponent and raise take. Recorded calls and preset
// answers use the short class name instead, as in "RectAdsJni.preload".
const std::string kAds = "com.common.android.ads.jni.";

// Every facade operation once, with the line its stand-in records.
struct FacadeCall {
    // Compared as a whole with the recorded line, arguments included, so
    // "BannerAdsJni.setLayout(4)" also pins the number Java receives for kLayoutBottomCenter.
    const char* expected;
    std::function<void()> call;
};

// Each lambda fetches its singleton when it is called, not when the table is built, so the table
// holds no pointer to an instance that resetBridges may destroy. Return values are dropped here;
// expectNeutralResults and ResultsPassThroughFromJava check those.
std::vector<FacadeCall> everyFacadeCall() {
    return {
        {"BannerAdsJni.preload()", [] { BannerAds::getInstance()->preload(); }},
        {"BannerAdsJni.setAutoShow(true)", [] { BannerAds::getInstance()->setAutoShow(true); }},
        {"BannerAdsJni.show()", [] { BannerAds::getInstance()->show(); }},
        {"BannerAdsJni.isAutoShow()", [] { BannerAds::getInstance()->isAutoShow(); }},
        {"BannerAdsJni.setVisible(false)", [] { BannerAds::getInstance()->setVisible(false); }},
        {"BannerAdsJni.remove()", [] { BannerAds::getInstance()->remove(); }},
        {"BannerAdsJni.setDebugMode(true)", [] { BannerAds::getInstance()->setDebugMode(true); }},
        {"BannerAdsJni.setLayout(4)", [] { BannerAds::getInstance()->setLayout(kLayoutBottomCenter); }},
        {"BannerAdsJni.getAdViewWidth()", [] { BannerAds::getInstance()->getBannerWidth(); }},
        {"BannerAdsJni.getAdViewHeight()", [] { BannerAds::getInstance()->getBannerHeight(); }},
        {"RectAdsJni.preload()", [] { RectAds::getInstance()->preload(); }},
        {"RectAdsJni.setAutoShow(false)", [] { RectAds::getInstance()->setAutoShow(false); }},
        {"RectAdsJni.show()", [] { RectAds::getInstance()->show(); }},
        {"RectAdsJni.isAutoShow()", [] { RectAds::getInstance()->isAutoShow(); }},
        {"RectAdsJni.setVisible(true)", [] { RectAds::getInstance()->setVisible(true); }},
        {"RectAdsJni.remove()", [] { RectAds::getInstance()->remove(); }},
        {"RectAdsJni.setDebugMode(false)", [] { RectAds::getInstance()->setDebugMode(false); }},
        {"InterstitialAdsJni.preload()", [] { InterstitialAds::getInstance()->preload(); }},
        {"InterstitialAdsJni.setAutoShow(true)", [] { InterstitialAds::getInstance()->setAutoShow(true); }},
        {"InterstitialAdsJni.show()", [] { InterstitialAds::getInstance()->show(); }},
        {"InterstitialAdsJni.isAutoShow()", [] { InterstitialAds::getInstance()->isAutoShow(); }},
        {"InterstitialAdsJni.isPreloaded()", [] { InterstitialAds::getInstance()->isPreloaded(); }},
        {"InterstitialAdsJni.setDebugMode(true)", [] { InterstitialAds::getInstance()->setDebugMode(true); }},
        {"CrosspromoAdsJni.preload()", [] { CrosspromoAds::getInstance()->preload(); }},
        {"CrosspromoAdsJni.setAutoShow(false)", [] { CrosspromoAds::getInstance()->setAutoShow(false); }},
        {"CrosspromoAdsJni.show()", [] { CrosspromoAds::getInstance()->show(); }},
        {"CrosspromoAdsJni.isAutoShow()", [] { CrosspromoAds::getInstance()->isAutoShow(); }},
        {"CrosspromoAdsJni.isPreloaded()", [] { CrosspromoAds::getInstance()->isPreloaded(); }},
        {"CrosspromoAdsJni.setDebugMode(true)", [] { CrosspromoAds::getInstance()->setDebugMode(true); }},
        {"RewardedAdsJni.preload()", [] { RewardedAds::getInstance()->preload(); }},
        {"RewardedAdsJni.setAutoShow(true)", [] { RewardedAds::getInstance()->setAutoShow(true); }},
        {"RewardedAdsJni.show()", [] { RewardedAds::getInstance()->show(); }},
        {"RewardedAdsJni.isAutoShow()", [] { RewardedAds::getInstance()->isAutoShow(); }},
        {"RewardedAdsJni.isPreloaded()", [] { RewardedAds::getInstance()->isPreloaded(); }},
        {"RewardedAdsJni.setDebugMode(false)", [] { RewardedAds::getInstance()->setDebugMode(false); }},
        {"NativeBannerAdsJni.preload()", [] { QRVNativeAds::getInstance()->preload(); }},
        {"NativeBannerAdsJni.setAutoShow(true)", [] { QRVNativeAds::getInstance()->setAutoShow(true); }},
        {"NativeBannerAdsJni.show()", [] { QRVNativeAds::getInstance()->show(); }},
        {"NativeBannerAdsJni.isAutoShow()", [] { QRVNativeAds::getInstance()->isAutoShow(); }},
        {"NativeBannerAdsJni.setVisible(true)", [] { QRVNativeAds::getInstance()->setVisible(true); }},
        {"NativeBannerAdsJni.remove()", [] { QRVNativeAds::getInstance()->remove(); }},
        {"NativeBannerAdsJni.setDebugMode(true)", [] { QRVNativeAds::getInstance()->setDebugMode(true); }},
        {"NativeBannerAdsJni.setLayout(1)", [] { QRVNativeAds::getInstance()->setLayout(kNativeAdsMedium); }},
    };
}

// Every result-giving facade operation is neutral.
void expectNeutralResults() {
    // Neutral means false for a yes/no answer and zero for a size. The same checks serve both with
    // no VM and with a VM whose bridges are not initialised.
    EXPECT_FALSE(BannerAds::getInstance()->isAutoShow());
    EXPECT_EQ(BannerAds::getInstance()->getBannerWidth(), 0.0f);
    EXPECT_EQ(BannerAds::getInstance()->getBannerHeight(), 0.0f);
    EXPECT_FALSE(RectAds::getInstance()->isAutoShow());
    EXPECT_FALSE(InterstitialAds::getInstance()->show());
    EXPECT_FALSE(InterstitialAds::getInstance()->isPreloaded());
    EXPECT_FALSE(CrosspromoAds::getInstance()->show());
    EXPECT_FALSE(CrosspromoAds::getInstance()->isAutoShow());
    EXPECT_FALSE(RewardedAds::getInstance()->show());
    EXPECT_FALSE(RewardedAds::getInstance()->isPreloaded());
    EXPECT_FALSE(QRVNativeAds::getInstance()->isAutoShow());
    EXPECT_FALSE(AdsManager::getInstance()->showAds(ADS_CROSSPROMO));
    // The banner kind is the exception: showAds reports true for it even though nothing reached
    // Java, while the crosspromo kind above reports false.
    EXPECT_TRUE(AdsManager::getInstance()->showAds(ADS_BANNER));
}

}  // namespace

// A plain TEST and not the fixture, so nothing here starts a VM and the facades have to cope with
// having none cached.
TEST(AdsWithoutVm, EveryCallIsNeutralAndSilent) {
    LogCapture log;
    for (auto& c : everyFacadeCall())
        if (std::string(c.expected).rfind("NativeBannerAdsJni.preload", 0) != 0) c.call();
    expectNeutralResults();
    EXPECT_EQ(log.lines(), Lines{});
}

class AdsBridgeTest : public jvmtest::JvmTest {};

// The fixture has started the VM, but no component has run its native init. The results must match
// those without a VM, and the empty record shows that no call slipped through.
TEST_F(AdsBridgeTest, BeforeNativeInitNothingReachesJava) {
    LogCapture log;
    for (auto& c : everyFacadeCall())
        if (std::string(c.expected).rfind("NativeBannerAdsJni.preload", 0) != 0) c.call();
    expectNeutralResults();
    EXPECT_EQ(javahost::calls(), Lines{});
    EXPECT_EQ(log.lines(), Lines{});
}

TEST_F(AdsBridgeTest, EveryFacadeCallReachesItsStandInWithItsArguments) {
    ASSERT_TRUE(jvmtest::startStandins());
    for (auto& c : everyFacadeCall()) {
        // Clearing before each call leaves only this call in the record. A facade that made two
        // Java calls, or none, then fails just as one that passed a wrong argument does.
        javahost::clearCalls();
        c.call();
        EXPECT_EQ(javahost::calls(), Lines{c.expected});
    }
}

TEST_F(AdsBridgeTest, ResultsPassThroughFromJava) {
    ASSERT_TRUE(jvmtest::startStandins());
    // Answers are set as text whatever the method returns: "728" reaches the facade as 728.0f and
    // "true" as a bool.
    javahost::setAnswer("BannerAdsJni.getAdViewWidth", "728");
    javahost::setAnswer("BannerAdsJni.getAdViewHeight", "90");
    javahost::setAnswer("BannerAdsJni.isAutoShow", "true");
    javahost::setAnswer("InterstitialAdsJni.show", "true");
    javahost::setAnswer("CrosspromoAdsJni.isPreloaded", "true");
    javahost::setAnswer("RewardedAdsJni.isAutoShow", "true");
    EXPECT_EQ(BannerAds::getInstance()->getBannerWidth(), 728.0f);
    EXPECT_EQ(BannerAds::getInstance()->getBannerHeight(), 90.0f);
    EXPECT_TRUE(BannerAds::getInstance()->isAutoShow());
    EXPECT_TRUE(InterstitialAds::getInstance()->show());
    // No answer is set for this show, so it stays false while isPreloaded on the same bridge is
    // true. The pair would expose two methods being mixed up; the two rewarded checks below work
    // the same way.
    EXPECT_FALSE(CrosspromoAds::getInstance()->show());
    EXPECT_TRUE(CrosspromoAds::getInstance()->isPreloaded());
    EXPECT_TRUE(RewardedAds::getInstance()->isAutoShow());
    EXPECT_FALSE(RewardedAds::getInstance()->isPreloaded());
}

TEST_F(AdsBridgeTest, JavaExceptionIsClearedLoggedAndNeutral) {
    ASSERT_TRUE(jvmtest::startStandins());
    // The three throwing methods stand behind facade calls that return a bool, a number and
    // nothing, so each of these ways of returning is tried with an exception.
    javahost::setAnswer("CrosspromoAdsJni.show", "throw");
    javahost::setAnswer("BannerAdsJni.getAdViewWidth", "throw");
    javahost::setAnswer("RectAdsJni.preload", "throw");
    LogCapture log;
    EXPECT_FALSE(CrosspromoAds::getInstance()->show());
    EXPECT_EQ(BannerAds::getInstance()->getBannerWidth(), 0.0f);
    RectAds::getInstance()->preload();
    // JNI forbids most calls while an exception is pending, so a bridge that left one behind would
    // spoil the next call made on this thread.
    EXPECT_FALSE(javahost::env()->ExceptionCheck());
    EXPECT_EQ(log.lines(), (Lines{"CrosspromoAdsJNI::show raised a Java exception!",
                                  "BannerAdsJNI::getAdViewWidth raised a Java exception!",
                                  "RectAdsJNI::preload raised a Java exception!"}));
    // The bridge keeps working afterwards.
    javahost::setAnswer("CrosspromoAdsJni.show", "true");
    EXPECT_TRUE(CrosspromoAds::getInstance()->show());
}

// Each init gets a valid env but a null object. It must return false and log exactly one line,
// which names its own kind of ad.
TEST_F(AdsBridgeTest, InitWithoutAnObjectLogsTheClassText) {
    struct Case {
        std::function<bool(JNIEnv*)> init;
        const char* text;
    };
    const Case cases[] = {
        {[](JNIEnv* e) { return BannerAdsJNI::getInstance()->init(e, nullptr); }, "initial JNI BannerAds class Failed!"},
        {[](JNIEnv* e) { return RectAdsJNI::getInstance()->init(e, nullptr); }, "initial JNI RectAds class Failed!"},
        {[](JNIEnv* e) { return InterstitialAdsJNI::getInstance()->init(e, nullptr); },
         "initial JNI InterstitialAds class Failed!"},
        {[](JNIEnv* e) { return CrosspromoAdsJNI::getInstance()->init(e, nullptr); },
         "initial JNI CrosspromoAds class Failed!"},
        {[](JNIEnv* e) { return RewardedAdsJNI::getInstance()->init(e, nullptr); },
         "initial JNI RewardedAds class Failed!"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case keeps the lines of earlier bridges out of the comparison.
        LogCapture log;
        EXPECT_FALSE(c.init(javahost::env()));
        EXPECT_EQ(log.lines(), Lines{c.text});
    }
}

// The bridge looks its methods up in a fixed order and stops at the first one missing. Methods
// found before that point stay usable, so a partly initialised bridge still forwards preload,
// setAutoShow, show and setVisible.
TEST_F(AdsBridgeTest, MissingMethodStopsTheLookupThere) {
    // The VM finds a native function by a name built from its class, so this partial class would
    // not find the BannerAdsJni function by itself. Binding it explicitly runs the real init
    // against an object that has no remove method, and it has to happen before the component
    // starts.
    ASSERT_TRUE(javahost::bindNative("com.clinic.standins.partial.BannerAdsWithoutRemove", "nativeInit", "()V",
                                     reinterpret_cast<void*>(&Java_com_common_android_ads_jni_BannerAdsJni_nativeInit)));
    LogCapture log;
    // Starting the component still succeeds: the failed lookup shows up only in the log.
    ASSERT_TRUE(javahost::startComponent("com.clinic.standins.partial.BannerAdsWithoutRemove"));
    EXPECT_EQ(log.lines(), Lines{"JNI get Java method remove Failed!"});

    BannerAds* banner = BannerAds::getInstance();
    banner->preload();
    banner->setAutoShow(true);
    banner->show();
    banner->setVisible(true);
    // Looked up after the failure: never reach Java, even though setDebugMode exists there.
    banner->remove();
    banner->setDebugMode(true);
    banner->setLayout(kLayoutTopCenter);
    // The width falls back to zero, and no width call appears in the record checked next.
    EXPECT_EQ(banner->getBannerWidth(), 0.0f);
    EXPECT_EQ(javahost::calls(), (Lines{"BannerAdsWithoutRemove.preload()", "BannerAdsWithoutRemove.setAutoShow(true)",
                                        "BannerAdsWithoutRemove.show()", "BannerAdsWithoutRemove.setVisible(true)"}));
}

TEST_F(AdsBridgeTest, NativeBannerLogsItsProgress) {
    LogCapture log;
    // Before its component starts, preload logs the first of its two lines and goes no further.
    // The second line appears only once the bridge is initialised.
    QRVNativeAds::getInstance()->preload();
    EXPECT_EQ(log.lines(), Lines{"JNI get Java NativeBannerAdsJNI method preload 11!"});

    // One capture serves all three stages, so it is cleared between them to compare each stage on
    // its own.
    log.clear();
    ASSERT_TRUE(javahost::startComponent(kAds + "NativeBannerAdsJni"));
    EXPECT_EQ(log.lines(), (Lines{"initial JNI NativeBannerAds init init !111111111111",
                                  "initial JNI NativeBannerAds init init !22222",
                                  "initial JNI NativeBannerAds init init !4444"}));
    log.clear();
    QRVNativeAds::getInstance()->preload();
    EXPECT_EQ(log.lines(), (Lines{"JNI get Java NativeBannerAdsJNI method preload 11!",
                                  "JNI get Java  NativeBannerAdsJNI method preload 22!"}));
    // Two preload calls but one record: the first was made before the bridge had its Java object.
    EXPECT_EQ(javahost::calls(), Lines{"NativeBannerAdsJni.preload()"});
}

namespace {

// Writes each listener call into a shared journal, with the facade callbacks.
struct Journal : BannerAdsDelegate, RectAdsDelegate, InterstitialAdsDelegate, CrosspromoAdsDelegate,
                 RewardedAdsDelegate {
    Lines entries;
    // The thread that builds the journal counts as the engine thread. The test builds it on the
    // same thread that later calls runHandOffs.
    std::thread::id engineThread = std::this_thread::get_id();
    bool offThread = false;

    void note(const std::string& entry) {
        // The flag is never set back, not even when the entries are cleared, so a single check at
        // the end of the test covers all the events before it.
        if (std::this_thread::get_id() != engineThread) offThread = true;
        entries.push_back(entry);
    }
    void onBannerLoaded() override { note("listener banner loaded"); }
    void onBannerLoadFailed(const std::string& e) override { note("listener banner failed " + e); }
    void onBannerClicked() override { note("listener banner clicked"); }
    void onBannerExpanded() override { note("listener banner expanded"); }
    void onBannerCollapsed() override { note("listener banner collapsed"); }
    void onRectLoaded() override { note("listener rect loaded"); }
    void onRectLoadFailed(const std::string& e) override { note("listener rect failed " + e); }
    void onRectClicked() override { note("listener rect clicked"); }
    void onRectExpanded() override { note("listener rect expanded"); }
    void onRectCollapsed() override { note("listener rect collapsed"); }
    void onInterstitialLoaded() override { note("listener interstitial loaded"); }
    void onInterstitialFailed(const std::string& e) override { note("listener interstitial failed " + e); }
    void onInterstitialClicked() override { note("listener interstitial clicked"); }
    void onInterstitialExpanded() override { note("listener interstitial expanded"); }
    void onInterstitialCollapsed() override { note("listener interstitial collapsed"); }
    void onCrosspromoLoaded() override { note("listener crosspromo loaded"); }
    void onCrosspromoFailed(const std::string& e) override { note("listener crosspromo failed " + e); }
    void onCrosspromoClicked() override { note("listener crosspromo clicked"); }
    void onCrosspromoExpanded() override { note("listener crosspromo expanded"); }
    void onCrosspromoCollapsed() override { note("listener crosspromo collapsed"); }
    void onRewardedLoaded() override { note("listener rewarded loaded"); }
    void onRewardedFailed(const std::string& e) override { note("listener rewarded failed " + e); }
    void onRewardedClicked() override { note("listener rewarded clicked"); }
    void onRewardedExpanded() override { note("listener rewarded expanded"); }
    void onRewarded(const std::string& item, int amount, bool flag) override {
        // Item, amount and flag go into one entry, for example "listener rewarded coins 30 true",
        // so losing or swapping one of them changes the text.
        note("listener rewarded " + item + " " + std::to_string(amount) + (flag ? " true" : " false"));
    }
    void onRewardedCollapsed() override { note("listener rewarded collapsed"); }

    // Sets the five callbacks the facades share. The kind is captured by value because the
    // caller's string is a temporary that is gone after this call. The journal is captured as a
    // raw pointer, so the callbacks have to be replaced before it is destroyed.
    void watch(AdsCallbacks* ads, const std::string& kind) {
        ads->onLoaded = [this, kind] { note("callback " + kind + " loaded"); };
        ads->onLoadFailed = [this, kind](const std::string& e) { note("callback " + kind + " failed " + e); };
        ads->onClicked = [this, kind] { note("callback " + kind + " clicked"); };
        ads->onExpanded = [this, kind] { note("callback " + kind + " expanded"); };
        ads->onCollapsed = [this, kind] { note("callback " + kind + " collapsed"); };
    }
};

}  // namespace

// Follows each event along its whole path: raised in Java, held in the hand-off queue, then
// delivered to the facade's callback and after it to the listener.
TEST_F(AdsBridgeTest, JavaEventsReachCallbackThenListenerOnTheEngineThread) {
    ASSERT_TRUE(jvmtest::startStandins());
    Journal journal;
    journal.watch(BannerAds::getInstance(), "banner");
    journal.watch(RectAds::getInstance(), "rect");
    journal.watch(InterstitialAds::getInstance(), "interstitial");
    journal.watch(CrosspromoAds::getInstance(), "crosspromo");
    journal.watch(RewardedAds::getInstance(), "rewarded");
    journal.watch(QRVNativeAds::getInstance(), "native");
    // The reward callback belongs to RewardedAds alone and not to the shared AdsCallbacks, so
    // watch does not set it.
    RewardedAds::getInstance()->onRewarded = [&journal](const std::string& item, int amount, bool flag) {
        journal.note("callback rewarded " + item + " " + std::to_string(amount) + (flag ? " true" : " false"));
    };
    BannerAds::getInstance()->setListener(&journal);
    RectAds::getInstance()->setListener(&journal);
    InterstitialAds::getInstance()->setListener(&journal);
    CrosspromoAds::getInstance()->setListener(&journal);
    RewardedAds::getInstance()->setListener(&journal);

    // Pairs each component's class name with the word the journal uses for it, from which the
    // expected entries are built.
    const std::pair<const char*, const char*> kinds[] = {
        {"BannerAdsJni", "banner"},       {"RectAdsJni", "rect"},         {"InterstitialAdsJni", "interstitial"},
        {"CrosspromoAdsJni", "crosspromo"}, {"RewardedAdsJni", "rewarded"}, {"NativeBannerAdsJni", "native"},
    };
    const char* const events[] = {"loaded", "failed", "clicked", "expanded", "collapsed"};
    for (const auto& kind : kinds) {
        for (const char* event : events) {
            SCOPED_TRACE(std::string(kind.first) + " " + event);
            journal.entries.clear();
            // The text "no fill" is passed with every event here, but only "failed" is expected to
            // carry it into the journal.
            ASSERT_TRUE(javahost::raise(kAds + kind.first, event, "no fill"));
            // Raising the event must only queue it. An entry at this point would mean that the
            // callback ran directly inside the Java call.
            EXPECT_EQ(journal.entries, Lines{}) << "ran before the engine thread took it";
            jvmtest::runHandOffs();
            // Converting to std::string compares the text and not the pointers. For BannerAdsJni
            // and "failed" the suffix is "banner failed no fill", giving "callback banner failed
            // no fill" and then "listener banner failed no fill".
            std::string suffix = std::string(kind.second) + " " + event + (event == std::string("failed") ? " no fill" : "");
            Lines expected{"callback " + suffix};
            // No listener is set on the native banner facade, so its events produce the callback
            // entry alone.
            if (kind.second != std::string("native")) expected.push_back("listener " + suffix);
            EXPECT_EQ(journal.entries, expected);
        }
    }
    journal.entries.clear();
    // The reward event carries its own arguments, so it is raised apart from the loop; the order
    // of callback and then listener is the same.
    ASSERT_TRUE(javahost::raise(kAds + "RewardedAdsJni", "rewarded", "coins", 30, true));
    jvmtest::runHandOffs();
    EXPECT_EQ(journal.entries, (Lines{"callback rewarded coins 30 true", "listener rewarded coins 30 true"}));
    EXPECT_FALSE(journal.offThread);

    // The journal is a local that dies when the test body ends, before TearDown drains the queue
    // and destroys the facades, so its pointers are dropped here. Assigning through the base
    // pointer replaces only the AdsCallbacks part of each facade, which is why onRewarded and the
    // listeners are cleared separately.
    for (auto* ads : std::initializer_list<AdsCallbacks*>{BannerAds::getInstance(), RectAds::getInstance(),
                                                          InterstitialAds::getInstance(), CrosspromoAds::getInstance(),
                                                          RewardedAds::getInstance(), QRVNativeAds::getInstance()})
        *ads = AdsCallbacks();
    RewardedAds::getInstance()->onRewarded = nullptr;
    BannerAds::getInstance()->setListener(nullptr);
    RectAds::getInstance()->setListener(nullptr);
    InterstitialAds::getInstance()->setListener(nullptr);
    CrosspromoAds::getInstance()->setListener(nullptr);
    RewardedAds::getInstance()->setListener(nullptr);
}
