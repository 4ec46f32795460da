/*
 * Checks two bridges to Java, news blast and runtime permissions, by comparing the exact Java
 * calls recorded by javahost and the exact log lines held by LogCapture. Without its Java
 * component a bridge call only logs a failure line; once startStandins or startComponent has run,
 * the call reaches Java. Both records accumulate, so they are cleared before a step that is
 * measured. Permission answers travel the other way, from Java into native code, and reach the
 * callback only when runHandOffs is called.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "services/NewBlastJNI.h"
#include "services/QRVInternalLibManager.h"
#include "services/RuntimePermissionManager.h"
#include "tests/jni/support/JvmTest.h"

using jvmtest::LogCapture;
using Lines = std::vector<std::string>;

namespace {

const char* const kNews = "com.common.android.newsblast.NewsBlast";
const char* const kPermission = "com.common.android.permission.PermissionJNI";

class OtherBridgesTest : public jvmtest::JvmTest {};

// Takes the slash form of a class name, as FindClass does, not the dotted form of kNews and
// kPermission. The result is true only if the method exists and raised nothing.
bool callStatic(const char* className, const char* method) {
    JNIEnv* env = javahost::env();
    jclass cls = env->FindClass(className);
    if (!cls) return false;
    jmethodID id = env->GetStaticMethodID(cls, method, "()V");
    if (id) env->CallStaticVoidMethod(cls, id);
    // Read before ExceptionClear, which would wipe the trace of a throw. The clear itself is
    // needed because a pending exception would disturb the next JNI call.
    const bool ok = id && !env->ExceptionCheck();
    env->ExceptionClear();
    env->DeleteLocalRef(cls);
    return ok;
}

std::string requestLine() {
    return std::string(CLINIC_PERMISSION_SOURCE) + " requestRuntimePermissions";
}

}  // namespace

TEST_F(OtherBridgesTest, NewsBlastReachesJavaOnlyBetweenInitAndDestroy) {
    LogCapture log;
    QRVInternalLibManager::getInstance()->doNewsBlast();
    EXPECT_EQ(log.lines(), Lines{"NewBlastJNI::doNewsBlast() failed!"});

    ASSERT_TRUE(jvmtest::startStandins());
    javahost::clearCalls();
    // Drops the failure line checked above, so the empty log below speaks for this call alone.
    log.clear();
    QRVInternalLibManager::getInstance()->doNewsBlast();
    EXPECT_EQ(javahost::calls(), Lines{"NewsBlast.doNewsBlast_always()"});
    EXPECT_EQ(log.lines(), Lines{});

    ASSERT_TRUE(callStatic("com/common/android/newsblast/NewsBlast", "destroy"));
    javahost::clearCalls();
    NewBlastJNI::getInstance()->doNewsBlast();
    EXPECT_EQ(javahost::calls(), Lines{});
    EXPECT_EQ(log.lines(), Lines{"NewBlastJNI::doNewsBlast() failed!"});

    // The calls are not cleared again, so the single entry expected below also shows that starting
    // the component records no call of its own.
    ASSERT_TRUE(javahost::startComponent(kNews));
    QRVInternalLibManager::getInstance()->doNewsBlast();
    EXPECT_EQ(javahost::calls(), Lines{"NewsBlast.doNewsBlast_always()"});
}

TEST_F(OtherBridgesTest, PermissionRequestsPassTheCodeAndTheSignExtendedLong) {
    LogCapture log;
    RuntimePermissionManager::getInstance()->requestRuntimePermissions(3, -1);
    EXPECT_EQ(log.lines(), Lines{"RuntimePermissionJNI::requestRuntimePermissions() failed!"});

    ASSERT_TRUE(jvmtest::startStandins());
    javahost::clearCalls();
    log.clear();
    // The longs include both ends of the 32-bit range, recorded as 2147483647 and -2147483648. A
    // zero-extended -1 would arrive as 4294967295 and fail the comparison.
    const std::pair<int, long> cases[] = {{3, -1}, {0, 0}, {-7, 0x7fffffffL}, {1, -0x80000000L}};
    Lines expected;
    for (const auto& c : cases) {
        RuntimePermissionManager::getInstance()->requestRuntimePermissions(c.first, c.second);
        expected.push_back("PermissionJNI.requestRuntimePermissions(" + std::to_string(c.first) + "," +
                           std::to_string(c.second) + ")");
    }
    EXPECT_EQ(javahost::calls(), expected);
    // The round brackets select the count constructor: four equal lines, one for each pair. Adding
    // a pair means raising the 4.
    EXPECT_EQ(log.lines(), Lines(4, requestLine()));
}

TEST_F(OtherBridgesTest, NativeInitLogsItsSteps) {
    // Only the VM is started, so that the component's native init runs inside the capture.
    ASSERT_TRUE(jvmtest::startVM());
    LogCapture log;
    ASSERT_TRUE(javahost::startComponent(kPermission));
    EXPECT_EQ(log.lines(), (Lines{"Java_com_common_android_permission_PermissionJNI_nativeInit",
                                  "bool RuntimePermissionJNI::init(JNIEnv*, jobject)"}));
}

TEST_F(OtherBridgesTest, AGrantedAnswerReachesTheCallbackOnTheEngineThread) {
    ASSERT_TRUE(jvmtest::startStandins());
    std::vector<std::pair<int, bool>> answers;
    // The manager is a singleton and the lambda refers to the local vector, so the callback must
    // not outlive this test; it is set back to null further down.
    RuntimePermissionManager::getInstance()->m_grantedCallback = [&](int code, bool granted) {
        answers.emplace_back(code, granted);
    };
    LogCapture log;
    ASSERT_TRUE(javahost::raise(kPermission, "granted", "", 7, true));
    EXPECT_TRUE(answers.empty()) << "handed to the engine thread first";
    jvmtest::runHandOffs();
    ASSERT_TRUE(javahost::raise(kPermission, "granted", "", 8, false));
    jvmtest::runHandOffs();
    EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{7, true}, {8, false}}));
    const std::string first = "----->Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted";
    EXPECT_EQ(log.lines(), (Lines{first, first + ",C++11", first + ",notify to callback", first,
                                  first + ",C++11", first + ",notify to callback"}));

    // No callback: only the two first lines.
    RuntimePermissionManager::getInstance()->m_grantedCallback = nullptr;
    log.clear();
    ASSERT_TRUE(javahost::raise(kPermission, "granted", "", 7, true));
    jvmtest::runHandOffs();
    EXPECT_EQ(log.lines(), (Lines{first, first + ",C++11"}));
}
