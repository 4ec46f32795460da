#include <gtest/gtest.h>

#include <thread>

#include "services/BannerAdsJNI.h"
#include "services/CrossApi.h"
#include "services/CrossApiJNI.h"
#include "services/JNIHelper.h"
#include "tests/jni/support/JvmTest.h"

extern "C" JNIEXPORT void JNICALL Java_com_plumbrook_android_1tavelmend_CrossApi_nativeInit(JNIEnv*, jobject);

using jvmtest::LogCapture;

namespace {

const char* const kBanner = "com.common.android.ads.jni.BannerAdsJni";
const char* const kCrossApi = "com.plumbrook.android_tavelmend.CrossApi";

std::string threadName(JNIEnv* env) {
    env->PushLocalFrame(8);
    jclass threadClass = env->FindClass("java/lang/Thread");
    jmethodID current = env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
    jmethodID getName = env->GetMethodID(threadClass, "getName", "()Ljava/lang/String;");
    jobject thread = env->CallStaticObjectMethod(threadClass, current);
    EXPECT_FALSE(env->ExceptionCheck());
    auto str = static_cast<jstring>(env->CallObjectMethod(thread, getName));
    EXPECT_FALSE(env->ExceptionCheck());
    std::string name = JNIHelper::jstringToString(env, str);
    env->PopLocalFrame(nullptr);
    return name;
}

}  // namespace

// A plain desktop run: no JVM in the process.
TEST(JniWithoutVm, EverythingAnswersNeutral) {
    LogCapture log;
    EXPECT_EQ(JNIHelper::getJNIEnv(), nullptr);
    EXPECT_EQ(JNIHelper::makeGlobalRef(nullptr), nullptr);
    EXPECT_EQ(JNIHelper::getJClass("java/lang/String"), nullptr);
    EXPECT_EQ(JNIHelper::getJObject("java/lang/String"), nullptr);
    JNIHelper::deleteGlobalRef(nullptr);
    EXPECT_EQ(CrossApi::getPlatformCode(), 0);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"CrossApiJNI::getPlatformCode() failed!"});
}

class JniHelperTest : public jvmtest::JvmTest {};

TEST_F(JniHelperTest, OnlyAdsAndAnalyticsInitCacheTheVm) {
    EXPECT_EQ(JNIHelper::stJavaVM.load(), nullptr);
    ASSERT_TRUE(javahost::startComponent(kCrossApi));
    EXPECT_EQ(JNIHelper::stJavaVM.load(), nullptr);
    ASSERT_TRUE(javahost::startComponent(kBanner));
    EXPECT_EQ(JNIHelper::stJavaVM.load(), javahost::startVM());
    JNIHelper::destroyInstance();
    EXPECT_EQ(JNIHelper::stJavaVM.load(), nullptr);
    EXPECT_EQ(JNIHelper::getJNIEnv(), nullptr);
}

TEST_F(JniHelperTest, EnvOfAThreadIsStableAndForeignThreadsAttachAsNativeThread) {
    ASSERT_TRUE(javahost::startComponent(kBanner));
    JNIEnv* env = JNIHelper::getJNIEnv();
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(JNIHelper::getJNIEnv(), env);

    JNIEnv* first = nullptr;
    JNIEnv* second = nullptr;
    std::string name;
    std::thread worker([&] {
        first = JNIHelper::getJNIEnv();
        second = JNIHelper::getJNIEnv();
        if (first) name = threadName(first);
        // The library never detaches; the test does, so the JVM forgets this short-lived thread.
        javahost::startVM()->DetachCurrentThread();
    });
    worker.join();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, env);
    EXPECT_EQ(second, first);
    EXPECT_EQ(name, "NativeThread");
}

TEST_F(JniHelperTest, GlobalReferencesAndAllocatedObjects) {
    ASSERT_TRUE(javahost::startComponent(kBanner));
    JNIEnv* env = JNIHelper::getJNIEnv();
    EXPECT_EQ(JNIHelper::makeGlobalRef(nullptr, env), nullptr);

    jobject global = JNIHelper::makeGlobalRef(env->NewStringUTF("kept"), env);
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(env->GetObjectRefType(global), JNIGlobalRefType);
    EXPECT_EQ(JNIHelper::jstringToString(env, static_cast<jstring>(global)), "kept");
    JNIHelper::deleteGlobalRef(global);

    // Allocation skips the constructor: the object exists without the stand-in's start().
    jobject api = JNIHelper::getJObject("com/plumbrook/android_tavelmend/CrossApi");
    ASSERT_NE(api, nullptr);
    jclass cls = env->FindClass("com/plumbrook/android_tavelmend/CrossApi");
    EXPECT_TRUE(env->IsInstanceOf(api, cls));
    env->DeleteLocalRef(cls);
    JNIHelper::deleteGlobalRef(api, env);

    LogCapture log;
    EXPECT_EQ(JNIHelper::getJClass("no/such/Component"), nullptr);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"JNIHelper::getJClass raised a Java exception!"});
}

// A second nativeInit must give back the first Java object: otherwise it can never be collected.
TEST_F(JniHelperTest, RepeatedInitReleasesTheEarlierObject) {
    ASSERT_TRUE(javahost::startComponent(kBanner));
    JNIEnv* env = javahost::env();
    env->PushLocalFrame(16);
    jclass banner = env->FindClass("com/common/android/ads/jni/BannerAdsJni");
    jmethodID instance = env->GetStaticMethodID(banner, "instance", "()Lcom/common/android/ads/jni/BannerAdsJni;");
    jobject firstObject = env->CallStaticObjectMethod(banner, instance);
    ASSERT_FALSE(env->ExceptionCheck());
    jclass weakClass = env->FindClass("java/lang/ref/WeakReference");
    jmethodID weakInit = env->GetMethodID(weakClass, "<init>", "(Ljava/lang/Object;)V");
    jmethodID weakGet = env->GetMethodID(weakClass, "get", "()Ljava/lang/Object;");
    jobject weak = env->NewObject(weakClass, weakInit, firstObject);
    env->DeleteLocalRef(firstObject);

    ASSERT_TRUE(javahost::startComponent(kBanner));
    jclass system = env->FindClass("java/lang/System");
    jmethodID gc = env->GetStaticMethodID(system, "gc", "()V");
    bool collected = false;
    for (int i = 0; i < 20 && !collected; ++i) {
        env->CallStaticVoidMethod(system, gc);
        ASSERT_FALSE(env->ExceptionCheck());
        jobject still = env->CallObjectMethod(weak, weakGet);
        ASSERT_FALSE(env->ExceptionCheck());
        collected = still == nullptr;
        if (still) env->DeleteLocalRef(still);
    }
    env->PopLocalFrame(nullptr);
    EXPECT_TRUE(collected);

    // The bridge works with the new object.
    javahost::clearCalls();
    BannerAdsJNI::getInstance()->preload();
    EXPECT_EQ(jvmtest::callsOf("BannerAdsJni."), std::vector<std::string>{"BannerAdsJni.preload()"});
}

class CrossApiTest : public jvmtest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        // The VM reaches the library through the ads component, as on a device.
        ASSERT_TRUE(javahost::startComponent(kBanner));
    }
};

TEST_F(CrossApiTest, ReportsTheHostCodeUntilDestroyed) {
    javahost::setAnswer("CrossApi.getPlatformCode", "7");
    LogCapture log;
    EXPECT_EQ(CrossApi::getPlatformCode(), 0);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"CrossApiJNI::getPlatformCode() failed!"});

    ASSERT_TRUE(javahost::startComponent(kCrossApi));
    EXPECT_EQ(CrossApi::getPlatformCode(), 7);
    EXPECT_EQ(jvmtest::callsOf("CrossApi."), std::vector<std::string>{"CrossApi.getPlatformCode()"});

    ASSERT_TRUE(javahost::destroyHostBridge());
    EXPECT_EQ(CrossApi::getPlatformCode(), 0);
    ASSERT_TRUE(javahost::startComponent(kCrossApi));
    EXPECT_EQ(CrossApi::getPlatformCode(), 7);
}

TEST_F(CrossApiTest, InitFailuresLogTheirTexts) {
    ASSERT_TRUE(javahost::bindNative("com.clinic.standins.partial.CrossApiWithoutPlatformCode", "nativeInit", "()V",
                                     reinterpret_cast<void*>(&Java_com_plumbrook_android_1tavelmend_CrossApi_nativeInit)));
    LogCapture log;
    ASSERT_TRUE(javahost::startComponent("com.clinic.standins.partial.CrossApiWithoutPlatformCode"));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"get Method GetPlatformCode Failed!"});
    EXPECT_EQ(CrossApi::getPlatformCode(), 0);

    log.clear();
    EXPECT_FALSE(CrossApiJNI::getInstance()->init(javahost::env(), nullptr));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"get CrossApiJNI class Failed!"});
}

TEST_F(CrossApiTest, JavaExceptionIsClearedAndGivesZero) {
    ASSERT_TRUE(javahost::startComponent(kCrossApi));
    javahost::setAnswer("CrossApi.getPlatformCode", "throw");
    LogCapture log;
    EXPECT_EQ(CrossApi::getPlatformCode(), 0);
    EXPECT_FALSE(javahost::env()->ExceptionCheck());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"CrossApiJNI::getPlatformCode raised a Java exception!"});
    javahost::setAnswer("CrossApi.getPlatformCode", "3");
    EXPECT_EQ(CrossApi::getPlatformCode(), 3);
}

// What the fixture does after each test: a fresh process but for the VM.
TEST_F(JniHelperTest, ResetForgetsBridgesStandInsAndAnswersButKeepsTheVm) {
    JavaVM* vm = javahost::startVM();
    ASSERT_TRUE(jvmtest::startStandins());
    javahost::setAnswer("CrossApi.getPlatformCode", "7");
    EXPECT_EQ(CrossApi::getPlatformCode(), 7);
    BannerAdsJNI::getInstance()->preload();
    EXPECT_EQ(jvmtest::callsOf("BannerAdsJni."), std::vector<std::string>{"BannerAdsJni.preload()"});

    jvmtest::resetBridges();
    EXPECT_EQ(JNIHelper::stJavaVM.load(), nullptr);
    EXPECT_EQ(JNIHelper::getJNIEnv(), nullptr);
    EXPECT_TRUE(javahost::calls().empty());
    LogCapture log;
    EXPECT_EQ(CrossApi::getPlatformCode(), 0);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"CrossApiJNI::getPlatformCode() failed!"});
    BannerAdsJNI::getInstance()->preload();
    EXPECT_TRUE(javahost::calls().empty());
    EXPECT_FALSE(javahost::raise(kBanner, "loaded"));

    EXPECT_EQ(javahost::startVM(), vm);
    ASSERT_TRUE(jvmtest::startStandins());
    EXPECT_EQ(JNIHelper::stJavaVM.load(), vm);
    EXPECT_EQ(CrossApi::getPlatformCode(), 1);
}
