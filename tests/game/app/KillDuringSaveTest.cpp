// A child process saves in a loop and is killed at a random moment; the file must then hold
// exactly the last save the child reported or the one after it, never a mix or a damaged file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/DataHelper.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "libs/qel_extends/QZUserDefault.h"
#include "tests/engine/storage/TempDir.h"

namespace {

const int kKeys = 6;
const int kRounds = 200;

// A folder in memory when there is one: a kill does not drop written pages, and a disk's fsync
// (several ms) would leave only a few saves per round.
bool haveShm() {
    return ::access("/dev/shm", W_OK) == 0;
}

std::string keyName(int i) {
    return "progress" + std::to_string(i);
}

// Save n (from 0) raises key n % kKeys to n / kKeys + 1, so after s saves the values sum to s and
// key j holds s / kKeys, plus one when j < s % kKeys.
std::vector<int> valuesAfter(long saves) {
    std::vector<int> v(kKeys);
    for (int j = 0; j < kKeys; ++j) v[j] = static_cast<int>(saves / kKeys) + (j < saves % kKeys ? 1 : 0);
    return v;
}

struct Store {
    const char* name;
    std::function<void(const std::string&, int)> set;
    // Reads every value after a fresh open; false when the file did not read back whole.
    std::function<bool(std::vector<int>&, std::string&)> readBack;
};

class KillDuringSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_sink = engine::Log::addSink([this](const engine::LogLine& l) { logs.push_back(l.text); });
    }
    void TearDown() override {
        namespaceQZ::QZUserDefault::destroy();
        engine::UserDefault::destroyInstance();
        engine::Log::removeSink(m_sink);
    }

    void killDuringSaves(const Store& store) {
        std::mt19937 rng(19);
        std::uniform_int_distribution<int> delayUs(0, haveShm() ? 3000 : 30000);
        long saved = 0;
        for (int round = 0; round < kRounds; ++round) {
            int fds[2];
            ASSERT_EQ(::pipe(fds), 0);
            pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(fds[0]);
                for (long n = saved;; ++n) {
                    store.set(keyName(static_cast<int>(n % kKeys)), static_cast<int>(n / kKeys) + 1);
                    long done = n + 1;
                    if (::write(fds[1], &done, sizeof done) != sizeof done) ::_exit(1);
                }
            }
            ::close(fds[1]);
            ::usleep(static_cast<useconds_t>(delayUs(rng)));
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status)) << store.name << ": the child ended by itself";
            long reported = saved, n = 0;
            while (::read(fds[0], &n, sizeof n) == sizeof n) reported = n;
            ::close(fds[0]);

            std::vector<int> values;
            std::string why;
            ASSERT_TRUE(store.readBack(values, why)) << store.name << " round " << round << ": " << why;
            long sum = 0;
            for (int v : values) sum += v;
            ASSERT_TRUE(sum == reported || sum == reported + 1)
                << store.name << " round " << round << ": holds save " << sum << ", last reported "
                << reported;
            ASSERT_EQ(values, valuesAfter(sum)) << store.name << " round " << round << ": a mix of saves";
            // Opening the store removed the temporary file of the killed saver.
            ASSERT_EQ(clinic_test::temporariesOf(dir.path(), store.name), std::vector<std::string>{}) << store.name << " round " << round;
            saved = sum;
        }
        EXPECT_GT(saved, kRounds) << store.name << ": the children hardly saved at all";
    }

    bool logged(const std::string& part) const {
        for (const auto& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    clinic_test::WritableDir dir{haveShm() ? "/dev/shm/" : "/tmp/"};
    std::vector<std::string> logs;
    int m_sink = 0;
};

TEST_F(KillDuringSaveTest, XmlSettingsFileThroughTheDataStore) {
    const std::string path = dir.path() + "QZUserDefault.xml";
    Store store{"QZUserDefault.xml",
                [](const std::string& key, int v) { DataHelper::getInstance()->setInt(key, v); },
                [&](std::vector<int>& values, std::string& why) {
                    namespaceQZ::QZUserDefault::destroy();
                    std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
                    tinyxml2::XMLDocument doc;
                    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS || !doc.RootElement() ||
                        std::string(doc.RootElement()->Name()) != "QZUserDefaultRoot") {
                        why = "damaged file:\n" + text;
                        return false;
                    }
                    values.clear();
                    for (int j = 0; j < kKeys; ++j)
                        values.push_back(DataHelper::getInstance()->getInt(keyName(j), 0));
                    return true;
                }};
    ASSERT_NE(namespaceQZ::QZUserDefault::getInstance(), nullptr);  // the empty file
    killDuringSaves(store);
    EXPECT_FALSE(logged("read root node error"));
    EXPECT_FALSE(logged("can not read xml file"));
}

TEST_F(KillDuringSaveTest, EngineSettingsFile) {
    const std::string path = dir.path() + "UserDefault.txt";
    Store store{
        "UserDefault.txt",
        [](const std::string& key, int v) { engine::UserDefault::getInstance()->setIntegerForKey(key, v); },
        [&](std::vector<int>& values, std::string& why) {
            engine::UserDefault::destroyInstance();
            logs.clear();
            values.clear();
            for (int j = 0; j < kKeys; ++j)
                values.push_back(engine::UserDefault::getInstance()->getIntegerForKey(keyName(j), 0));
            if (logged("damaged") || engine::FileUtils::getInstance()->isFileExist(path + ".damaged-1")) {
                why = "damaged file:\n" + engine::FileUtils::getInstance()->getStringFromFile(path);
                return false;
            }
            return true;
        }};
    killDuringSaves(store);
}

}  // namespace
