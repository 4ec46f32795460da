// Both stores with one file operation failing, while a run loads them and while it saves: the
// values stored before the fault are all there at the next normal start. Then a real full disk.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/DataHelper.h"
#include "app/EncodedValues.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "libs/qel_extends/QZUserDefault.h"
#include "tests/engine/storage/TempDir.h"

using engine::FileIO;

namespace {

const char kCoins[] = "66a1ae14626611cb9fe57d87a353b2ed5f78e9ab";
const char kProgress[] = "a8dcdad438cf0441af5fc0ecf5f4248d77ebdf23";
const char kBestScore[] = "cfb9ec3c7730";
const char kWayPoint[] = "053b58aa1499385e0b4c5e11164fe2b898672112";
const char kMusic[] = "QZKMOLUME";

int encoded(const char* key) { return engine::Value::parseInt(getIntEncoded(key, 0)); }

// One store as the game uses it. A run opens it, reads what the start screen and the sound
// facade read, and writes back what it read (the first-run defaults when it read nothing); the
// save writes a value that changes.
struct Store {
    const char* name;
    const char* file;
    std::function<void()> seed;  // progress 5 and 3000 coins, or a way point and a volume
    std::function<void()> open;
    std::function<std::vector<std::string>()> values;
    std::function<void(const std::vector<std::string>&)> writeBack;
    std::function<void()> save;
    std::function<void()> close;
};

const Store kEngineStore{
    "UserDefault.txt", "UserDefault.txt",
    [] {
        setIntEncoded(kProgress, 5);
        setIntEncoded(kCoins, 3000);
        engine::UserDefault::destroyInstance();
        // One damaged record: opening recovers the file, so a load also writes.
        const std::string path = engine::UserDefault::getInstance()->getFilePath();
        engine::UserDefault::destroyInstance();
        std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(text + "no tab here\n", path));
    },
    [] { engine::UserDefault::getInstance(); },
    [] { return std::vector<std::string>{std::to_string(encoded(kProgress)), std::to_string(encoded(kCoins))}; },
    [](const std::vector<std::string>& v) {
        setIntEncoded(kProgress, engine::Value::parseInt(v[0]));
        setIntEncoded(kCoins, engine::Value::parseInt(v[1]));
    },
    [] { setIntEncoded(kBestScore, encoded(kBestScore) + 1); },
    [] { engine::UserDefault::destroyInstance(); },
};

const Store kXmlStore{
    "QZUserDefault.xml", "QZUserDefault.xml",
    [] {
        DataHelper::getInstance()->setInt(kWayPoint, 7);
        DataHelper::getInstance()->setFloat(kMusic, 0.25f);
        namespaceQZ::QZUserDefault::destroy();
    },
    [] { namespaceQZ::QZUserDefault::getInstance(); },
    [] {
        char volume[32];
        std::snprintf(volume, sizeof volume, "%g", DataHelper::getInstance()->getFloat(kMusic, 1.0f));
        return std::vector<std::string>{std::to_string(DataHelper::getInstance()->getInt(kWayPoint, 0)), volume};
    },
    [](const std::vector<std::string>& v) {
        DataHelper::getInstance()->setInt(kWayPoint, engine::Value::parseInt(v[0]));
        DataHelper::getInstance()->setFloat(kMusic, static_cast<float>(std::atof(v[1].c_str())));
    },
    [] { DataHelper::getInstance()->setInt("saves", DataHelper::getInstance()->getInt("saves", 0) + 1); },
    [] { namespaceQZ::QZUserDefault::destroy(); },
};

enum class Phase { Load, Save };

struct Fault {
    const Store* store;
    Phase phase;
    FileIO::Op op;
    int error;
    int times;  // 2: the retry fails too
};

std::string describe(const Fault& f) {
    static const char* const ops[] = {"open", "read", "write", "fsync", "rename"};
    return std::string(f.store->name) + (f.phase == Phase::Load ? " load, " : " save, ") +
           ops[static_cast<int>(f.op)] + " failing " + std::to_string(f.times) + "x with " + std::strerror(f.error);
}

class StoreFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_sink = engine::Log::addSink([this](const engine::LogLine& l) { logs.push_back(l.text); });
    }
    void TearDown() override {
        FileIO::clearFailures();
        namespaceQZ::QZUserDefault::destroy();
        engine::UserDefault::destroyInstance();
        engine::Log::removeSink(m_sink);
    }
    int logCount(const std::string& part) const {
        int n = 0;
        for (const auto& l : logs)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    std::vector<std::string> logs;
    int m_sink = 0;
};

// Both stores; the operations each phase makes (a store's save does not read the engine's file).
const Fault kFaults[] = {
    {&kEngineStore, Phase::Load, FileIO::Op::Open, EMFILE, 1},
    {&kEngineStore, Phase::Load, FileIO::Op::Open, EMFILE, 2},
    {&kEngineStore, Phase::Load, FileIO::Op::Open, EACCES, 2},
    {&kEngineStore, Phase::Load, FileIO::Op::Read, EIO, 1},
    {&kEngineStore, Phase::Load, FileIO::Op::Read, EIO, 2},
    {&kEngineStore, Phase::Load, FileIO::Op::Write, ENOSPC, 1},
    {&kEngineStore, Phase::Load, FileIO::Op::Fsync, EIO, 1},
    {&kEngineStore, Phase::Load, FileIO::Op::Rename, EIO, 1},
    {&kEngineStore, Phase::Save, FileIO::Op::Open, EMFILE, 1},
    {&kEngineStore, Phase::Save, FileIO::Op::Write, ENOSPC, 1},
    {&kEngineStore, Phase::Save, FileIO::Op::Fsync, EIO, 1},
    {&kEngineStore, Phase::Save, FileIO::Op::Rename, EIO, 1},
    {&kXmlStore, Phase::Load, FileIO::Op::Open, EMFILE, 1},
    {&kXmlStore, Phase::Load, FileIO::Op::Open, EMFILE, 2},
    {&kXmlStore, Phase::Load, FileIO::Op::Open, EACCES, 2},
    {&kXmlStore, Phase::Load, FileIO::Op::Read, EIO, 1},
    {&kXmlStore, Phase::Load, FileIO::Op::Read, EIO, 2},
    {&kXmlStore, Phase::Save, FileIO::Op::Open, EMFILE, 1},
    {&kXmlStore, Phase::Save, FileIO::Op::Open, EMFILE, 2},
    {&kXmlStore, Phase::Save, FileIO::Op::Read, EIO, 1},
    {&kXmlStore, Phase::Save, FileIO::Op::Read, EIO, 2},
    {&kXmlStore, Phase::Save, FileIO::Op::Write, ENOSPC, 1},
    {&kXmlStore, Phase::Save, FileIO::Op::Fsync, EIO, 1},
    {&kXmlStore, Phase::Save, FileIO::Op::Rename, EIO, 1},
};

}  // namespace

TEST_F(StoreFaultTest, AFailedOperationLosesNothingStoredBefore) {
    const std::vector<std::string> engineBefore{"5", "3000"}, xmlBefore{"7", "0.25"};
    for (const Fault& f : kFaults) {
        SCOPED_TRACE(describe(f));
        clinic_test::WritableDir dir;
        const Store& s = *f.store;
        s.seed();
        logs.clear();

        if (f.phase == Phase::Load) FileIO::failNext(f.op, f.error, f.times);
        s.open();
        const std::vector<std::string> read = s.values();
        if (f.phase == Phase::Save) FileIO::failNext(f.op, f.error, f.times);
        s.save();
        s.writeBack(read);
        EXPECT_EQ(FileIO::pendingFailures(f.op), 0) << "the fault never struck";
        FileIO::clearFailures();
        s.close();
        // A store that could not be read says so once, and was not written over.
        EXPECT_EQ(logCount("could not be read ("), f.times == 2 ? 1 : 0);
        EXPECT_EQ(logCount("will not be overwritten in this run"), f.times == 2 ? 1 : 0);

        s.open();  // the next normal start
        EXPECT_EQ(s.values(), &s == &kEngineStore ? engineBefore : xmlBefore);
        s.close();
        EXPECT_EQ(clinic_test::temporariesOf(dir.path(), s.file), std::vector<std::string>{});
    }
}

namespace {

// A tmpfs of 64 KB mounted for the test, unmounted when it goes.
class SmallDisk {
public:
    SmallDisk() {
        if (::geteuid() != 0) {
            m_why = "not root";
            return;
        }
        if (m_dir.path().empty()) {
            m_why = "no temporary folder";
            return;
        }
        if (::mount("tmpfs", m_dir.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") != 0) {
            m_why = std::strerror(errno);
            return;
        }
        m_mounted = true;
    }
    ~SmallDisk() {
        if (m_mounted) ::umount2(m_dir.path().c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    const std::string& why() const { return m_why; }
    const std::string& path() const { return m_dir.path(); }

    // Writes a filler file until the disk is full; true when it is.
    bool fill() {
        std::FILE* f = std::fopen((path() + "filler").c_str(), "wb");
        if (!f) return false;
        std::vector<char> block(4096, 'x');
        bool full = false;
        for (int i = 0; i < 1000 && !full; ++i)
            full = std::fwrite(block.data(), 1, block.size(), f) != block.size() || std::fflush(f) != 0;
        std::fclose(f);
        return full;
    }
    void makeRoom() { std::remove((path() + "filler").c_str()); }

private:
    clinic_test::TempDir m_dir;
    bool m_mounted = false;
    std::string m_why;
};

}  // namespace

TEST_F(StoreFaultTest, AFullDiskLosesNothingStoredBefore) {
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "the full-disk case mounts a 64 KB tmpfs, which needs root with the right to mount ("
                     << disk.why() << ")";
    engine::FileUtils::getInstance()->setWritablePath(disk.path());
    kEngineStore.seed();  // with a damaged record: the next open must recover it on the full disk
    kXmlStore.seed();
    ASSERT_TRUE(disk.fill());
    logs.clear();

    for (const Store* s : {&kEngineStore, &kXmlStore}) {
        s->open();
        const std::vector<std::string> read = s->values();
        s->save();
        s->writeBack(read);
        s->close();
    }
    EXPECT_GE(logCount("No space left on device"), 2);

    disk.makeRoom();
    kEngineStore.open();
    EXPECT_EQ(kEngineStore.values(), (std::vector<std::string>{"5", "3000"}));
    kEngineStore.close();
    kXmlStore.open();
    EXPECT_EQ(kXmlStore.values(), (std::vector<std::string>{"7", "0.25"}));
    kXmlStore.close();
    EXPECT_EQ(clinic_test::temporariesOf(disk.path(), "UserDefault.txt"), std::vector<std::string>{});
    EXPECT_EQ(clinic_test::temporariesOf(disk.path(), "QZUserDefault.xml"), std::vector<std::string>{});
    // The recovery that could not be written first kept no copy aside either; it does now.
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(disk.path() + "UserDefault.txt.damaged-1"));
}
