/*
 * Runs the engine's file access against real files in temporary folders. Each test starts with two
 * search folders, source before generated, that hold one file name in common, and goes through the
 * shared FileUtils instance. That instance is destroyed after each test, so search and writable
 * paths set in one do not reach the next.
 */
#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "tests/engine/storage/TempDir.h"

using engine::FileUtils;

namespace {

// Creates or replaces one file with exactly these bytes; the folder has to exist already, as fopen
// creates none.
void put(const std::string& path, const std::string& content) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
}

// Asks the system instead of FileUtils, so it can confirm what FileUtils reports. Folders count
// too.
bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::mkdir((source.path() + "Levels").c_str(), 0755);
        ::mkdir((generated.path() + "Levels").c_str(), 0755);
        put(source.path() + "Levels/table.csv", "source");
        put(generated.path() + "Levels/table.csv", "generated");
        // The length 7 is given because the text contains a NUL, at which the constructor for
        // plain C strings would stop.
        put(generated.path() + "Levels/pic.png", std::string("\x89PNG\0\r\n", 7));
        FileUtils::getInstance()->setSearchPaths({source.path(), generated.path()});
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    // Members outlive TearDown, so the folders are removed only after the FileUtils instance is
    // gone.
    clinic_test::TempDir source, generated;
};

}  // namespace

TEST_F(FileUtilsTest, SourceAssetsComeBeforeGeneratedOnes) {
    auto* fu = FileUtils::getInstance();
    EXPECT_EQ(fu->fullPathForFilename("Levels/table.csv"), source.path() + "Levels/table.csv");
    EXPECT_EQ(fu->getStringFromFile("Levels/table.csv"), "source");
    EXPECT_EQ(fu->fullPathForFilename("Levels/pic.png"), generated.path() + "Levels/pic.png");
    EXPECT_TRUE(fu->isFileExist("Levels/pic.png"));
    EXPECT_TRUE(fu->isDirectoryExist("Levels"));
    // Folders are not files.
    EXPECT_EQ(fu->fullPathForFilename("Levels"), "");
}

TEST_F(FileUtilsTest, MissingNamesGiveEmptyResults) {
    auto* fu = FileUtils::getInstance();
    for (const char* name : {"", "nope.csv", "Levels/nope.csv", "/no/such/file"}) {
        EXPECT_EQ(fu->fullPathForFilename(name), "") << name;
        EXPECT_FALSE(fu->isFileExist(name)) << name;
        EXPECT_TRUE(fu->getDataFromFile(name).empty()) << name;
    }
}

TEST_F(FileUtilsTest, ReadsWholeFilesAsRawBytesAndAbsolutePathsPassThrough) {
    auto* fu = FileUtils::getInstance();
    std::string abs = generated.path() + "Levels/pic.png";
    auto data = fu->getDataFromFile(abs);
    ASSERT_EQ(data.size(), 7u);
    EXPECT_EQ(data[4], 0);  // a NUL byte does not end the read
    EXPECT_EQ(data[5], '\r');
    EXPECT_EQ(fu->fullPathForFilename(abs), abs);

    std::string big(100000, 'x');
    // The different last byte, together with the length, shows that the read reached the very end.
    big[99999] = 'y';
    put(source.path() + "big.bin", big);
    EXPECT_EQ(fu->getStringFromFile("big.bin"), big);
}

TEST_F(FileUtilsTest, DefaultSearchPathsAreTheAssetFolders) {
    // Drops the instance set up with the temporary folders; the next getInstance starts from the
    // defaults.
    FileUtils::destroyInstance();
    auto paths = FileUtils::getInstance()->getSearchPaths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], std::string(CLINIC_TEST_DATA_DIR).substr(0, std::string(CLINIC_TEST_DATA_DIR).find("/tests/")) +
                            "/assets/");
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist("README.md"));
}

TEST_F(FileUtilsTest, WritableFolderIsCreatedAndHoldsRelativeWrites) {
    clinic_test::TempDir base;
    auto* fu = FileUtils::getInstance();
    fu->setWritablePath(base.path() + "a/b/c");
    EXPECT_EQ(fu->getWritablePath(), base.path() + "a/b/c/");
    EXPECT_TRUE(fu->isDirectoryExist(base.path() + "a/b/c"));

    // Relative names go to the writable folder. Reading back by absolute path keeps the search
    // folders out of it.
    EXPECT_TRUE(fu->writeStringToFile("one", "note.txt"));
    EXPECT_TRUE(fu->writeStringToFile("two", "note.txt"));  // replaces
    EXPECT_EQ(fu->getStringFromFile(base.path() + "a/b/c/note.txt"), "two");
    EXPECT_EQ(fu->listFiles(base.path() + "a/b/c"), std::vector<std::string>{"note.txt"});  // no temporary left

    EXPECT_TRUE(fu->renameFile("note.txt", "kept.txt"));
    EXPECT_TRUE(fu->removeFile("kept.txt"));
    EXPECT_FALSE(fu->removeFile("kept.txt"));
    // Unlike setWritablePath, a write does not create missing folders: it fails and leaves nothing
    // behind.
    EXPECT_FALSE(fu->writeStringToFile("x", base.path() + "missing/dir/file.txt"));
    EXPECT_FALSE(exists(base.path() + "missing"));
}

TEST_F(FileUtilsTest, DefaultWritableFolderFollowsXdgDataHome) {
    clinic_test::TempDir xdg;
    ::setenv("XDG_DATA_HOME", xdg.path().c_str(), 1);
    FileUtils::destroyInstance();
    std::string path = FileUtils::getInstance()->getWritablePath();
    EXPECT_EQ(path, xdg.path() + "wrenna-clinic/");
    EXPECT_TRUE(exists(path));
}

TEST_F(FileUtilsTest, ListFilesIsSortedMarksFoldersAndMergesSearchPaths) {
    ::mkdir((source.path() + "Levels/Level1").c_str(), 0755);
    put(source.path() + "Levels/b.csv", "");
    auto names = FileUtils::getInstance()->listFiles("Levels");
    // Level1, b.csv and table.csv come from source, pic.png and table.csv from generated; the
    // shared name appears once. Capitals sort before lower case, so Level1 leads. The extra
    // parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(names, (std::vector<std::string>{"Level1/", "b.csv", "pic.png", "table.csv"}));
    EXPECT_TRUE(FileUtils::getInstance()->listFiles("nowhere").empty());
}
