#include "tests/jni/support/JvmTest.h"

#include <mutex>

#include "engine/base/HandOffQueue.h"
#include "engine/base/Log.h"
#include "services/AdsManager.h"
#include "services/Analytics.h"
#include "services/AnalyticsJNI.h"
#include "services/BannerAds.h"
#include "services/BannerAdsJNI.h"
#include "services/CrossApiJNI.h"
#include "services/CrosspromoAds.h"
#include "services/CrosspromoAdsJNI.h"
#include "services/InterstitialAds.h"
#include "services/InterstitialAdsJNI.h"
#include "services/JNIHelper.h"
#include "services/MoreGamesJNI.h"
#include "services/NativeBannerAdsJNI.h"
#include "services/NewBlastJNI.h"
#include "services/QRVInternalLibManager.h"
#include "services/QRVMoreGameManager.h"
#include "services/QRVNativeAds.h"
#include "services/RectAds.h"
#include "services/RectAdsJNI.h"
#include "services/RewardedAds.h"
#include "services/RewardedAdsJNI.h"
#include "services/RuntimePermissionJNI.h"
#include "services/RuntimePermissionManager.h"
#include "services/SystemFunctionJNI.h"

namespace jvmtest {

// The failure recorded here is non-fatal, so a caller must check the result, as SetUp does with
// ASSERT_TRUE, to stop the test.
bool startVM() {
    if (javahost::startVM()) return true;
    ADD_FAILURE() << "the Java VM did not start";
    return false;
}

bool startStandins() {
    if (!startVM()) return false;
    if (javahost::startAll()) return true;
    ADD_FAILURE() << "the stand-ins did not start";
    return false;
}

std::vector<std::string> callsOf(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& call : javahost::calls())
        if (call.compare(0, prefix.size(), prefix) == 0) out.push_back(call);
    return out;
}

void runHandOffs() {
    engine::HandOffQueue::getInstance()->drain();
}

void resetBridges() {
    // Facades first: they reach the bridges, never the other way round.
    AdsManager::destroyInstance();
    BannerAds::destroyInstance();
    RectAds::destroyInstance();
    InterstitialAds::destroyInstance();
    CrosspromoAds::destroyInstance();
    RewardedAds::destroyInstance();
    QRVNativeAds::destroyInstance();
    Analytics::destroyInstance();
    QRVMoreGameManager::destroyInstance();
    QRVInternalLibManager::destroyInstance();
    RuntimePermissionManager::destroyInstance();
    RuntimePermission::destroyInstance();
    // Bridges while the VM is still cached, so they give their global references back.
    BannerAdsJNI::destroyInstance();
    RectAdsJNI::destroyInstance();
    NativeBannerAdsJNI::destroyInstance();
    InterstitialAdsJNI::destroyInstance();
    CrosspromoAdsJNI::destroyInstance();
    RewardedAdsJNI::destroyInstance();
    AnalyticsJNI::destroyInstance();
    MoreGamesJNI::destroyInstance();
    RuntimePermissionJNI::destroyInstance();
    NewBlastJNI::destroy();
    SystemFunctionJNI::destroy();
    CrossApiJNI::destory();
    JNIHelper::destroyInstance();
    JNIHelper::stJavaVM = nullptr;
    // Without an env there is nothing in Java to reset, so the step is skipped instead of failing
    // the test.
    if (javahost::env() && !javahost::resetAll()) ADD_FAILURE() << "the stand-ins did not reset";
}

struct LogCapture::State {
    std::string tag;
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

LogCapture::LogCapture(std::string tag) : m_state(new State) {
    m_state->tag = std::move(tag);
    // The sink captures the heap state and not the LogCapture itself, so it depends on one object,
    // which the destructor frees after removing the sink.
    State* state = m_state;
    m_sink = engine::Log::addSink([state](const engine::LogLine& line) {
        // The tag is compared without the lock because nothing writes it once the sink is
        // registered.
        if (line.tag != state->tag) return;
        std::lock_guard<std::mutex> lock(state->mutex);
        state->lines.push_back(line.text);
    });
}

LogCapture::~LogCapture() {
    // The sink goes first: it holds a raw pointer to the state, so a line logged after the delete
    // would otherwise write to freed memory.
    engine::Log::removeSink(m_sink);
    delete m_state;
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->lines;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->lines.clear();
}

void JvmTest::SetUp() {
    ASSERT_TRUE(startVM());
    javahost::clearCalls();
}

void JvmTest::TearDown() {
    // Callbacks still queued run while their facades exist; left in the queue, they would run
    // during a later test.
    runHandOffs();
    resetBridges();
}

}  // namespace jvmtest
