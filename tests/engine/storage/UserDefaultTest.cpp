/*
 * Drives the persistent key-value store through its public calls and checks three things: the text
 * it leaves on disk, the values a fresh instance reads back, and the lines it logs. Destroying the
 * instance and fetching it again stands for a new run, so a value that survives it has to have
 * come from the file. Tests of damage or leftovers prepare the folder first and call getInstance()
 * afterwards, because loading, recovery and clean-up happen at that call. Write failures are
 * provoked through FileIO's one-shot injection or by taking the folder away.
 */
#include "engine/storage/UserDefault.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/FileUtils.h"
#include "tests/engine/storage/TempDir.h"

using engine::FileUtils;
using engine::UserDefault;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda keeps this fixture's address, so TearDown has to remove the sink before the
        // fixture and its logs are destroyed.
        m_sink = engine::Log::addSink([this](const engine::LogLine& l) { logs.push_back(l.text); });
    }
    void TearDown() override {
        // Injected failures are static state: one that a test did not use up would otherwise hit a
        // file call of a later test.
        engine::FileIO::clearFailures();
        UserDefault::destroyInstance();
        // The observer is static as well and may hold references to locals of the finished test.
        UserDefault::setWriteObserver(nullptr);
        engine::Log::removeSink(m_sink);
    }
    // A new run: the store reads its file again.
    UserDefault* restart() {
        // Callers go on with the returned pointer, since the one they held belongs to the
        // destroyed instance.
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    // Plain concatenation, so dir.path() has to end with a separator.
    std::string filePath() const { return dir.path() + UserDefault::kFileName; }
    // A file that does not exist reads as "", so this text alone cannot tell a missing file from
    // an empty one.
    std::string fileText() const { return FileUtils::getInstance()->getStringFromFile(filePath()); }
    // ASSERT_TRUE needs a void function, and on failure it leaves this helper, not the calling
    // test.
    void writeFile(const std::string& text) { ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(text, filePath())); }
    // Searches everything logged since SetUp for a substring; a hit does not tell which call wrote
    // the line.
    bool anyLogContains(const std::string& part) const {
        for (const auto& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    clinic_test::WritableDir dir;
    std::vector<std::string> logs;
    int m_sink = 0;
};

}  // namespace

TEST_F(UserDefaultTest, EveryTypeRoundTripsThroughTheFile) {
    // Tab, line feed and backslash have a meaning in the file's own format, so they come back
    // intact only if the store escapes them. The carriage return and the three-byte UTF-8
    // character check that other unusual bytes survive too. The same text serves below as a value
    // and as a key.
    const std::string odd = "tab\there\nline\\back\r\xe4\xb8\xad";
    auto* ud = UserDefault::getInstance();
    ud->setIntegerForKey("int", -5);
    ud->setIntegerForKey("min", INT_MIN);
    ud->setBoolForKey("yes", true);
    ud->setBoolForKey("no", false);
    // The reads after the restart compare with exact equality, so the stored text must carry
    // enough digits to rebuild the same bits; 1.0 / 3, for one, has no finite decimal form.
    ud->setFloatForKey("f", 0.1f);
    ud->setFloatForKey("fmax", FLT_MAX);
    ud->setDoubleForKey("d", 1e-300);
    ud->setDoubleForKey("third", 1.0 / 3);
    ud->setStringForKey("s", odd);
    ud->setStringForKey(odd, "key with escapes");
    ud->setStringForKey("empty", "");

    ud = restart();
    EXPECT_EQ(ud->getIntegerForKey("int"), -5);
    EXPECT_EQ(ud->getIntegerForKey("min"), INT_MIN);
    EXPECT_TRUE(ud->getBoolForKey("yes"));
    // The default is the opposite of the stored value: a lost key would give true and fail here
    // instead of passing by accident.
    EXPECT_FALSE(ud->getBoolForKey("no", true));
    EXPECT_EQ(ud->getFloatForKey("f"), 0.1f);
    EXPECT_EQ(ud->getFloatForKey("fmax"), FLT_MAX);
    EXPECT_EQ(ud->getDoubleForKey("d"), 1e-300);
    EXPECT_EQ(ud->getDoubleForKey("third"), 1.0 / 3);
    EXPECT_EQ(ud->getStringForKey("s"), odd);
    EXPECT_EQ(ud->getStringForKey(odd), "key with escapes");
    EXPECT_TRUE(ud->isKeyPresent("empty"));
    EXPECT_EQ(ud->getStringForKey("empty", "default"), "");  // stored empty text is a value
}

TEST_F(UserDefaultTest, MissingAndMalformedValuesGiveTheDefault) {
    auto* ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getStringForKey("missing"), "");
    EXPECT_EQ(ud->getStringForKey("missing", "dflt"), "dflt");
    EXPECT_EQ(ud->getIntegerForKey("missing", 4000), 4000);
    EXPECT_EQ(ud->getDoubleForKey("missing", 2.5), 2.5);
    EXPECT_TRUE(ud->getBoolForKey("missing", true));

    ud->setStringForKey("word", "abc");
    // Text without a number counts as malformed: the caller's default comes back, and the log
    // names the key.
    EXPECT_EQ(ud->getIntegerForKey("word", 7), 7);
    EXPECT_EQ(ud->getFloatForKey("word", 1.5f), 1.5f);
    EXPECT_TRUE(ud->getBoolForKey("word", true));
    EXPECT_TRUE(anyLogContains("value of word is not an integer"));

    ud->setStringForKey("huge", "99999999999999");
    // A number that is well formed but too large is clamped instead of replaced by the default:
    // 99999999999999 gives INT_MAX.
    EXPECT_EQ(ud->getIntegerForKey("huge"), INT_MAX);
    ud->setStringForKey("one", "1");
    EXPECT_TRUE(ud->getBoolForKey("one"));
}

TEST_F(UserDefaultTest, FileIsWrittenAtEverySetInTheDocumentedForm) {
    auto* ud = UserDefault::getInstance();
    EXPECT_EQ(fileText(), "");  // nothing stored: no file yet
    ud->setStringForKey("b", "x\ty");
    ud->setIntegerForKey("a", 3);
    // One header line, then key, tab, value and line feed for each record. Records stand in key
    // order, a before b although b was set first, and the tab inside the value is written as a
    // backslash and a t.
    EXPECT_EQ(fileText(), "wrenna-settings 1\na\t3\nb\tx\\ty\n");
    ud->deleteValueForKey("b");
    // A deletion rewrites the file at once too, with no flush() needed.
    EXPECT_EQ(fileText(), "wrenna-settings 1\na\t3\n");
    EXPECT_FALSE(restart()->isKeyPresent("b"));
}

TEST_F(UserDefaultTest, DamagedFileIsKeptAsideAndLaterWritesPersist) {
    // The length is given because the text starts with a zero byte, where a C string would already
    // end. Two control bytes and the seven letters make 9.
    writeFile(std::string("\x00\x01garbage", 9));  // not even a header
    auto* ud = UserDefault::getInstance();
    EXPECT_TRUE(anyLogContains("is damaged"));
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(filePath() + ".damaged-1"), std::string("\x00\x01garbage", 9));
    EXPECT_EQ(ud->getStringForKey("anything", "d"), "d");

    ud->setIntegerForKey("coins", 180);
    EXPECT_EQ(restart()->getIntegerForKey("coins"), 180);

    // A second damage does not overwrite the first copy.
    writeFile("wrong header\n");
    // The name ending in 1 is taken by now, so this copy gets the next free number; the 9 bytes
    // checked below show that the first copy was left alone.
    restart();
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(filePath() + ".damaged-2"));
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(filePath() + ".damaged-1").size(), 9u);
}

TEST_F(UserDefaultTest, RecordsThatReadAreRecoveredFromADamagedFile) {
    // After the header come two good records and four bad ones: an unknown escape, a line without
    // a tab, an empty key, and a last record with no closing line feed, whose 12 could be the
    // start of 1200. Reading goes on past a bad line, which is why progress is still found.
    writeFile("wrenna-settings 1\ngems\t4000\nbad\\q\tx\nno tab here\n\tempty key\nprogress\t2\ncut\t12");
    auto* ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getIntegerForKey("gems"), 4000);
    EXPECT_EQ(ud->getIntegerForKey("progress"), 2);
    EXPECT_FALSE(ud->isKeyPresent("cut"));  // a record cut short is not trusted
    EXPECT_FALSE(ud->isKeyPresent("bad\\q"));
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(filePath() + ".damaged-1"));
    // The recovered values were written back at once.
    EXPECT_EQ(fileText(), "wrenna-settings 1\ngems\t4000\nprogress\t2\n");
}

TEST_F(UserDefaultTest, ADamagedHeaderDropsNoIntactRecord) {
    // One wrong letter in the header marks the whole file as damaged, yet the lines below it still
    // parse, so they are kept. The rewritten file gets the correct header, while the copy keeps
    // the faulty one.
    writeFile("wrenna-settingz 1\ncoins\t3000\nprogress\t5\n");
    auto* ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getIntegerForKey("coins"), 3000);
    EXPECT_EQ(ud->getIntegerForKey("progress"), 5);
    EXPECT_EQ(fileText(), "wrenna-settings 1\ncoins\t3000\nprogress\t5\n");
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(filePath() + ".damaged-1"),
              "wrenna-settingz 1\ncoins\t3000\nprogress\t5\n");
}

TEST_F(UserDefaultTest, RecoveryWritesTheValuesBeforeItKeepsTheDamagedCopy) {
    const std::string damaged = "wrenna-settings 1\ncoins\t3000\nno tab here\n";
    writeFile(damaged);
    // The recovered file cannot be put in place: the damaged one stays, whole, and no copy is made.
    engine::FileIO::failNext(engine::FileIO::Op::Rename, EIO);
    auto* ud = UserDefault::getInstance();
    // Had the damaged file been moved aside before the new one was in place, this failure would
    // have left no settings file under its own name.
    EXPECT_EQ(fileText(), damaged);
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(filePath() + ".damaged-1"));
    // The next write puts the values in place, then keeps the copy.
    ud->setIntegerForKey("progress", 5);
    // The injected failure applied to one rename, so this write goes through. It contains coins as
    // well, because the recovered values stayed in memory after the failed attempt.
    EXPECT_EQ(fileText(), "wrenna-settings 1\ncoins\t3000\nprogress\t5\n");
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(filePath() + ".damaged-1"), damaged);
}

TEST_F(UserDefaultTest, OpeningRemovesTheTemporaryFilesOfSaversThatAreGone) {
    // A child that exits at once and is waited for supplies a process id that no running process
    // holds.
    pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    // _exit skips destructors and exit handlers, so the child cannot clean up the folder or flush
    // output that belongs to the parent.
    if (gone == 0) ::_exit(0);
    // Until it is waited for, the ended child stays a zombie and its id still counts as existing.
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string base = filePath() + ".tmp";
    const std::string copy = filePath() + ".damaged-2.tmp";
    // The number after .tmp is the id of the saving process. The list pairs the ended child, this
    // process and the still running parent with names the store uses, and adds two names that it
    // must leave alone.
    const std::vector<std::string> names{base + std::to_string(gone),
                                         base + std::to_string(::getpid()),
                                         base + std::to_string(::getppid()),
                                         dir.path() + "other.txt.tmp1",
                                         copy + std::to_string(gone),
                                         copy + std::to_string(::getppid()),
                                         filePath() + ".old.tmp" + std::to_string(gone)};
    for (const auto& name : names) ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("half a save", name));

    UserDefault::getInstance();
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(names[0]));  // its saver was killed
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(names[1]));  // this process saves nothing yet
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(names[2]));   // a running process may be saving
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(names[3]));   // another file's
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(names[4]));  // a damaged copy killed half kept
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(names[5]));   // one being kept now
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(names[6]));   // not a name the store writes
    // The three are names[0], names[1] and names[4].
    EXPECT_TRUE(anyLogContains("removed 3 leftover temporary file(s) of " + filePath()));
}

TEST_F(UserDefaultTest, AFailedWriteKeepsValuesUntilTheNextWrite) {
    auto* ud = UserDefault::getInstance();
    ud->setIntegerForKey("a", 1);
    // rmdir refuses a folder that is not empty, so the file goes first.
    ASSERT_EQ(std::remove(filePath().c_str()), 0);
    ASSERT_EQ(::rmdir(dir.path().c_str()), 0);  // the folder vanished under the store

    ud->setIntegerForKey("b", 2);
    EXPECT_EQ(ud->getIntegerForKey("b"), 2);
    // flush() tries the write again and reports the result, whereas the setter above returned
    // nothing to its caller.
    EXPECT_FALSE(ud->flush());
    EXPECT_TRUE(anyLogContains("cannot write"));

    ASSERT_EQ(::mkdir(dir.path().c_str(), 0755), 0);
    // The whole set of values is written, not just the last change: a was on disk once, but that
    // file is gone, and it still comes back after the restart.
    EXPECT_TRUE(ud->flush());
    auto* again = restart();
    EXPECT_EQ(again->getIntegerForKey("a"), 1);
    EXPECT_EQ(again->getIntegerForKey("b"), 2);
}

TEST_F(UserDefaultTest, ObserverSeesEveryStoredChange) {
    std::vector<std::pair<std::string, std::string>> seen;
    UserDefault::setWriteObserver([&](const std::string& k, const std::string& v) { seen.emplace_back(k, v); });
    auto* ud = UserDefault::getInstance();
    ud->setBoolForKey("flag", true);
    ud->setIntegerForKey("n", 12);
    ud->deleteValueForKey("n");
    ud->deleteValueForKey("never");
    ud->setStringForKey("", "refused");
    // Values arrive as their stored text, and a deletion as an empty value. Deleting an absent key
    // and setting an empty key change nothing, so neither is reported.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{{"flag", "true"}, {"n", "12"}, {"n", ""}}));
}

// A failed write leaves the system call's errno for its caller, whatever the log's sinks do.
TEST_F(UserDefaultTest, AFailedWriteLeavesItsErrnoPastTheLog) {
    // Stands for a sink whose own system calls overwrite errno. If writeFile logs its failure, it
    // has to restore errno afterwards, or the check below would see ENOENT.
    const int clobber = engine::Log::addSink([](const engine::LogLine&) { errno = ENOENT; });
    const std::vector<engine::FileIO::Op> ops{engine::FileIO::Op::Open, engine::FileIO::Op::Write,
                                              engine::FileIO::Op::Fsync, engine::FileIO::Op::Rename};
    for (engine::FileIO::Op op : ops) {
        SCOPED_TRACE(static_cast<int>(op));
        // EACCES differs both from the sink's ENOENT and from the 0 set next, so no stale value
        // can pass for it.
        engine::FileIO::failNext(op, EACCES);
        errno = 0;
        EXPECT_FALSE(engine::FileIO::writeFile(filePath(), "x", 1));
        EXPECT_EQ(errno, EACCES);
    }
    // TearDown removes just the fixture's own sink, so this one has to go here.
    engine::Log::removeSink(clobber);
}
