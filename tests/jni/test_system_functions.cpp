/*
 * Tests the bridge from the native game services to the Java system component, mostly through
 * QRVInternalLibManager and QRVFileUtility. The same calls are made with no component, with a full
 * one, with one that lacks a method, after a Java exception and after destroy, and each time the
 * return value, the recorded Java calls or the log lines are compared. A neutral value stands for
 * an answer that Java could not give. The last tests write real pictures and folders below a
 * temporary folder, whose path is fed in as the answer to getSdCardPath.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "services/QRVFileUtility.h"
#include "services/QRVInternalLibManager.h"
#include "services/SystemFunctionJNI.h"
#include "tests/jni/support/JvmTest.h"

// Declared by hand because a test below needs the address of this function to bind it to a second
// Java class.
extern "C" JNIEXPORT void JNICALL Java_com_common_android_system_SystemFunction_nativeInit(JNIEnv*, jobject);

using jvmtest::LogCapture;
using Lines = std::vector<std::string>;

namespace {

const char* const kSystem = "com.common.android.system.SystemFunction";

class SystemFunctionTest : public jvmtest::JvmTest {
protected:
    QRVInternalLibManager* lib() { return QRVInternalLibManager::getInstance(); }

    // A fresh folder of this test.
    std::string tempFolder() {
        // mkdtemp replaces the X's in place, so this must be a writable array and not a string
        // literal. The pointer it returns is this same array, which is why the path is copied into
        // a std::string before returning.
        char pattern[] = "/tmp/clinic-album-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        return made ? made : "";
    }

    // False for a missing path and also for a folder, so a directory created under the picture's
    // name would not pass.
    static bool isFile(const std::string& path) {
        struct stat info;
        return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }
};

// The line some operations log on entry, whether or not the call then succeeds. On failure it
// comes just before the "failed!" line.
std::string sourceLine(const char* operation) {
    return std::string(CLINIC_SYSTEM_FUNCTION_SOURCE) + " " + operation;
}

}  // namespace

TEST_F(SystemFunctionTest, WithoutTheComponentEveryCallIsNeutralAndLogsItsLine) {
    LogCapture log;
    QRVInternalLibManager* m = lib();
    m->popAlertDialog("hi");
    m->makeToast("hi");
    EXPECT_EQ(m->getSDCardPath(), "");
    // The neutral answer depends on the question: network, tablet and rated come back true,
    // numbers are 0 and the path is empty. A test that wants to prove that Java answered must
    // therefore set a different value.
    EXPECT_TRUE(m->checkNetworkAvailable());
    EXPECT_TRUE(m->isTablet());
    EXPECT_EQ(m->densityScale(), 0.0f);
    m->refreshDCIM("/a.jpg");
    EXPECT_EQ(m->listAssetFiles("Levels"), 0);
    m->rateUs();
    m->sendEmail("a", "b");
    m->sendEmailAndFilePic("a", "b", "c");
    m->endSession();
    EXPECT_TRUE(m->hasRated());
    EXPECT_EQ(QRVFileUtility::getStoragePath(), "");
    EXPECT_EQ(QRVFileUtility::getImgFileCount("Levels"), 0);
    EXPECT_EQ(javahost::calls(), Lines{});
    // Order counts here. The last three lines come from the two QRVFileUtility calls, which log
    // exactly what getSDCardPath and listAssetFiles logged above, so they end in the same bridge
    // methods.
    EXPECT_EQ(log.lines(), (Lines{
                               "SystemFunctionJNI::popAlertDialog() failed!",
                               "SystemFunctionJNI::makeToast() failed!",
                               "SystemFunctionJNI::getSdCardPath() failed!",
                               "SystemFunctionJNI::checkNetworkAvailable() failed!",
                               "SystemFunctionJNI::isTabletAvailable() failed!",
                               "SystemFunctionJNI::densityScale() failed!",
                               sourceLine("refreshDCIM"),
                               "SystemFunctionJNI::refreshDCIM() failed!",
                               sourceLine("listAssetFiles"),
                               "SystemFunctionJNI::listAssetFiles() failed!",
                               sourceLine("rateUs"),
                               "SystemFunctionJNI::rateUs() failed!",
                               "SystemFunctionManager::sendEmail() failed!",
                               "SystemFunctionManager::sendEmailAndFilePic() failed!",
                               sourceLine("endSession"),
                               "SystemFunctionJNI::endSession() failed!",
                               "SystemFunctionJNI::hasRated() failed!",
                               "SystemFunctionJNI::getSdCardPath() failed!",
                               sourceLine("listAssetFiles"),
                               "SystemFunctionJNI::listAssetFiles() failed!",
                           }));
}

TEST_F(SystemFunctionTest, CallsReachJavaWithTheirArgumentsAndResultsComeBack) {
    ASSERT_TRUE(jvmtest::startStandins());
    javahost::clearCalls();
    QRVInternalLibManager* m = lib();
    // Pairs a native call with the one Java call it must cause, written as class, method and
    // arguments.
    struct Case {
        std::function<void()> call;
        const char* recorded;
    };
    // The recorded name is the Java one and can differ from the native one: sendEmail arrives as
    // sendMailByIntent, while showMoreGames and doNewsBlast land in other Java classes. An empty
    // text is still passed on and leaves the brackets empty.
    const Case cases[] = {
        {[&] { m->popAlertDialog("Héllo"); }, "SystemFunction.popAlertDialog(Héllo)"},
        {[&] { m->makeToast(""); }, "SystemFunction.makeToast()"},
        {[&] { m->refreshDCIM("/sd/a b.jpg"); }, "SystemFunction.refreshDCIM(/sd/a b.jpg)"},
        {[&] { m->rateUs(); }, "SystemFunction.rateUs()"},
        {[&] { m->sendEmail("to", "body"); }, "SystemFunction.sendMailByIntent(to,body)"},
        {[&] { m->sendEmailAndFilePic("to", "body", "/p.jpg"); },
         "SystemFunction.sendEmailAndFilePic(to,body,/p.jpg)"},
        {[&] { m->endSession(); }, "SystemFunction.endSession()"},
        {[&] { m->showMoreGames(); }, "MoreGamesJni.show(1,HashMap{})"},
        {[&] { m->doNewsBlast(); }, "NewsBlast.doNewsBlast_always()"},
    };
    for (const Case& c : cases) {
        javahost::clearCalls();
        c.call();
        EXPECT_EQ(javahost::calls(), Lines{c.recorded});
    }

    // The stand-in's own answers: a phone of density 2 with the network up, not rated.
    EXPECT_FALSE(m->isTablet());
    EXPECT_EQ(m->densityScale(), 2.0f);
    EXPECT_TRUE(m->checkNetworkAvailable());
    EXPECT_FALSE(m->hasRated());
    // Answers are given as text and may change while the component runs. Each new value shows in
    // the next call, so a bridge that cached the earlier answer would fail here. Note that
    // hasRated asks the Java method isRate.
    javahost::setAnswer("SystemFunction.isTablet", "true");
    javahost::setAnswer("SystemFunction.densityScale", "1.5");
    javahost::setAnswer("SystemFunction.checkNetworkAvailable", "false");
    javahost::setAnswer("SystemFunction.isRate", "true");
    javahost::setAnswer("SystemFunction.listAssetFiles", "12");
    javahost::setAnswer("SystemFunction.getSdCardPath", "/sdcard");
    EXPECT_TRUE(m->isTablet());
    // Exact comparison works because 2.0 and 1.5 have exact binary forms; an answer such as 1.1
    // could need a tolerance.
    EXPECT_EQ(m->densityScale(), 1.5f);
    EXPECT_FALSE(m->checkNetworkAvailable());
    EXPECT_TRUE(m->hasRated());
    javahost::clearCalls();
    EXPECT_EQ(QRVFileUtility::getImgFileCount("Levels/Level1"), 12);
    EXPECT_EQ(javahost::calls(), Lines{"SystemFunction.listAssetFiles(Levels/Level1)"});
    EXPECT_EQ(QRVFileUtility::getStoragePath(), "/sdcard");
}

TEST_F(SystemFunctionTest, ANullStoragePathIsEmptyWithoutALogLine) {
    ASSERT_TRUE(jvmtest::startStandins());
    LogCapture log;
    // No answer is set for the path. The result equals that of a missing component, and only the
    // empty log tells the two cases apart.
    EXPECT_EQ(lib()->getSDCardPath(), "");
    EXPECT_EQ(log.lines(), Lines{});
}

TEST_F(SystemFunctionTest, JavaExceptionsGiveTheNeutralValue) {
    ASSERT_TRUE(jvmtest::startStandins());
    // The answer "throw" makes the Java method raise an exception instead of returning.
    javahost::setAnswer("SystemFunction.isTablet", "throw");
    javahost::setAnswer("SystemFunction.densityScale", "throw");
    javahost::setAnswer("SystemFunction.getSdCardPath", "throw");
    LogCapture log;
    EXPECT_TRUE(lib()->isTablet());
    EXPECT_EQ(lib()->densityScale(), 0.0f);
    EXPECT_EQ(lib()->getSDCardPath(), "");
    // The bridge has to clear the exception itself, since most JNI calls are not allowed while one
    // is pending. The lines below name the Java method, hence isTablet here but isTabletAvailable
    // when the component is missing.
    EXPECT_FALSE(javahost::env()->ExceptionCheck());
    EXPECT_EQ(log.lines(), (Lines{"SystemFunctionJNI::isTablet raised a Java exception!",
                                  "SystemFunctionJNI::densityScale raised a Java exception!",
                                  "SystemFunctionJNI::getSdCardPath raised a Java exception!"}));
}

TEST_F(SystemFunctionTest, AfterNativeDestroyTheChecksAreNeutralAgainUntilTheNextInit) {
    ASSERT_TRUE(jvmtest::startStandins());
    // The opposite of the neutral true, so each switch between Java's answer and the neutral one
    // can be seen.
    javahost::setAnswer("SystemFunction.isTablet", "false");
    EXPECT_FALSE(lib()->isTablet());
    JNIEnv* env = javahost::env();
    jclass cls = env->FindClass("com/common/android/system/SystemFunction");
    ASSERT_NE(cls, nullptr);
    jmethodID destroy = env->GetStaticMethodID(cls, "destroy", "()V");
    env->CallStaticVoidMethod(cls, destroy);
    ASSERT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(lib()->isTablet());
    EXPECT_EQ(lib()->densityScale(), 0.0f);
    // The answer set above survives the destroy, so false after this start means that the bridge
    // asks Java again.
    ASSERT_TRUE(javahost::startComponent(kSystem));
    EXPECT_FALSE(lib()->isTablet());
    env->DeleteLocalRef(cls);
}

TEST_F(SystemFunctionTest, AComponentWithoutALaterMethodKeepsTheEarlierOnes) {
    ASSERT_TRUE(jvmtest::startStandins());
    // JNI finds an exported function by the class and method in its name, which here belong to
    // another Java class. The explicit binding lets the partial class run the real native init.
    ASSERT_TRUE(javahost::bindNative(
        "com.clinic.standins.partial.SystemFunctionWithoutDensity", "nativeInit", "()V",
        reinterpret_cast<void*>(&Java_com_common_android_system_SystemFunction_nativeInit)));
    LogCapture log;
    ASSERT_TRUE(javahost::startComponent("com.clinic.standins.partial.SystemFunctionWithoutDensity"));
    EXPECT_EQ(log.lines(), Lines{"get MethodDensityScale id Failed!"});
    log.clear();
    // The lookups end at the first missing method, so only density is reported. Path, tablet and
    // asset count were found before it and still answer from Java. hasRated is neutral as well,
    // although no line named its method.
    EXPECT_EQ(lib()->getSDCardPath(), "/partial");
    EXPECT_FALSE(lib()->isTablet());
    EXPECT_EQ(lib()->listAssetFiles("x"), 7);
    EXPECT_EQ(lib()->densityScale(), 0.0f);
    EXPECT_TRUE(lib()->hasRated());
    EXPECT_EQ(log.lines(), (Lines{sourceLine("listAssetFiles"), "SystemFunctionJNI::densityScale() failed!",
                                  "SystemFunctionJNI::hasRated() failed!"}));
}

TEST_F(SystemFunctionTest, AlertDialogWithoutItsMethodSaysSo) {
    ASSERT_TRUE(jvmtest::startStandins());
    LogCapture log;
    // A Java object without the dialog method: the lookups stop at the first one.
    EXPECT_FALSE(SystemFunctionJNI::getInstance()->init(javahost::env(), javahost::env()->NewStringUTF("x")));
    log.clear();
    lib()->popAlertDialog("hi");
    // The bridge now holds a Java object but no method id. That state has its own message, unlike
    // the "failed!" line of a bridge without a component.
    EXPECT_EQ(log.lines(), Lines{"pop error!MethodPopAlertDialog is null"});
}

TEST_F(SystemFunctionTest, SaveToAlbumWritesAPictureNamedByTheTimeAndIndexesIt) {
    ASSERT_TRUE(jvmtest::startStandins());
    const std::string storage = tempFolder();
    javahost::setAnswer("SystemFunction.getSdCardPath", storage);
    engine::RefPtr<engine::Image> image(new engine::Image());
    // The RefPtr holds its own reference, so this gives up the one from new and leaves the RefPtr
    // as the only owner.
    image->release();
    // Four bytes for each of the 8 x 8 pixels, 256 in all; the buffer has to match the size passed
    // to initWithRawData.
    std::vector<std::uint8_t> pixels(8 * 8 * 4, 200);
    ASSERT_TRUE(image->initWithRawData(pixels.data(), 8, 8));

    std::vector<bool> results;
    javahost::clearCalls();
    lib()->saveToAlbum(
        image.get(), [&](bool ok) { results.push_back(ok); }, "Clinic");
    lib()->saveToAlbum(
        image.get(), [&](bool ok) { results.push_back(ok); }, "Clinic");
    // Nothing runs a queue in between, so both callbacks must have been called before saveToAlbum
    // returned. The saves follow each other directly and will usually fall in the same second,
    // which a name made of the time alone could not tell apart.
    EXPECT_EQ(results, (std::vector<bool>{true, true}));

    const auto calls = jvmtest::callsOf("SystemFunction.refreshDCIM");
    ASSERT_EQ(calls.size(), 2u);
    // "refreshDCIM(<storage>/Clinic/yyyy-mm-dd hh:mm:ss.jpg)"; two saves never share a file.
    const std::string prefix = "SystemFunction.refreshDCIM(" + storage + "/Clinic/";
    std::vector<std::string> paths;
    for (const auto& call : calls) {
        ASSERT_EQ(call.compare(0, prefix.size(), prefix), 0) << call;
        // Cuts off the prefix and, with the -1, the closing bracket of the recorded call.
        const std::string file = call.substr(prefix.size(), call.size() - prefix.size() - 1);
        // The year fills positions 0 to 3 and the day ends at 9, so a dash is due at 4, the space
        // at 10 and, after a two-digit hour, the colon at 13.
        EXPECT_EQ(file[4], '-');
        EXPECT_EQ(file[10], ' ');
        EXPECT_EQ(file[13], ':');
        // Measured from the end, so the name may carry something extra between the seconds and the
        // extension.
        EXPECT_EQ(file.substr(file.size() - 4), ".jpg");
        paths.push_back(storage + "/Clinic/" + file);
        EXPECT_TRUE(isFile(paths.back())) << paths.back();
    }
    EXPECT_NE(paths[0], paths[1]);
}

TEST_F(SystemFunctionTest, SaveToAlbumWithoutAStoragePathWritesNothing) {
    // No component: the storage path is empty, so nothing may go to the file-system root.
    std::vector<bool> results;
    engine::RefPtr<engine::Image> image(new engine::Image());
    image->release();
    std::vector<std::uint8_t> pixels(4 * 4 * 4, 9);
    ASSERT_TRUE(image->initWithRawData(pixels.data(), 4, 4));
    lib()->saveToAlbum(
        image.get(), [&](bool ok) { results.push_back(ok); }, "Clinic");
    EXPECT_EQ(results, std::vector<bool>{false});
    struct stat info;
    // An empty storage path joined with the album name would give exactly this folder.
    EXPECT_NE(::stat("/Clinic", &info), 0);

    // A storage path but no image: the callback hears of the failure.
    ASSERT_TRUE(jvmtest::startStandins());
    javahost::setAnswer("SystemFunction.getSdCardPath", tempFolder());
    lib()->saveToAlbum(
        nullptr, [&](bool ok) { results.push_back(ok); }, "Clinic");
    // The vector still holds the false from the first half, so the second entry is the one for the
    // null image.
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
}

TEST_F(SystemFunctionTest, CreateDirectoryMakesOneFolderAndAcceptsAnExistingOne) {
    const std::string base = tempFolder();
    EXPECT_TRUE(lib()->createDirectory(base + "/album"));
    EXPECT_TRUE(lib()->createDirectory(base + "/album"));
    // Only the last folder of a path is made. With its parents absent the call fails instead of
    // building the chain.
    EXPECT_FALSE(lib()->createDirectory(base + "/no/such/parent"));
    EXPECT_TRUE(QRVFileUtility::is_dir(base + "/album"));
}
