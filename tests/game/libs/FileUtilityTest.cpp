/*
 * Runs the path and folder helpers against real temporary folders, with the engine's own file
 * calls used to prepare and check contents. Path cases are plain string work. The folder cases
 * build a small tree, including symbolic links, to pin what is created, emptied, followed or left
 * alone.
 */
#include "libs/FileUtility.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "engine/storage/FileUtils.h"
#include "tests/engine/storage/TempDir.h"

namespace {

// The ASSERT ends this helper, not the calling test, which goes on after a failed write.
void put(const std::string& path, const std::string& content) {
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(content, path)) << path;
}

}  // namespace

TEST(FileUtilityTest, FileDirectory) {
    // In these pairs the last slash cuts the path when it stands at index 2 or later: "ab/c"
    // becomes "ab", while "a/c" and "/c" come back whole.
    const std::pair<const char*, const char*> cases[] = {
        {"a/b/c.txt", "a/b"}, {"a/c", "a/c"}, {"/c", "/c"}, {"", ""}, {"ab/c", "ab"}, {"/data/x/", "/data/x"},
    };
    for (const auto& c : cases) EXPECT_EQ(FileUtility::getFileDirectory(c.first), c.second) << c.first;
}

TEST(FileUtilityTest, FilePathJoinsWithOneSlash) {
    // The old text shows that the output string is replaced, not appended to.
    std::string out = "old";
    FileUtility::get_file_path("/a", "b.jpg", out);
    EXPECT_EQ(out, "/a/b.jpg");
    FileUtility::get_file_path("/a/", "b.jpg", out);
    EXPECT_EQ(out, "/a/b.jpg");
    // Far longer than any fixed buffer.
    std::string longFolder(5000, 'd');
    FileUtility::get_file_path(longFolder, "n", out);
    EXPECT_EQ(out.size(), 5002u);
}

TEST(FileUtilityTest, CreateAndTestFilesAndFolders) {
    clinic_test::TempDir dir;
    std::string folder = dir.path() + "made";
    EXPECT_TRUE(FileUtility::createDirectory(folder));
    EXPECT_TRUE(FileUtility::createDirectory(folder));  // already there
    // A missing parent folder is not created along the way.
    EXPECT_FALSE(FileUtility::createDirectory(dir.path() + "no/parent"));
    EXPECT_TRUE(FileUtility::is_dir(folder));
    EXPECT_FALSE(FileUtility::is_file(folder));

    std::string file = folder + "/f.txt";
    // The file needs content first, so that the empty read below proves createFile cut an existing
    // file to nothing.
    put(file, "content");
    EXPECT_FALSE(FileUtility::createDirectory(file));  // a file is not a folder
    EXPECT_TRUE(FileUtility::isFileExist(file));
    EXPECT_TRUE(FileUtility::createFile(file));
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(file), "");  // truncated
    EXPECT_TRUE(FileUtility::is_file(file));
    EXPECT_FALSE(FileUtility::isFileExist(""));
    EXPECT_FALSE(FileUtility::createFile(""));
    EXPECT_FALSE(FileUtility::createFile(dir.path() + "no/parent/f"));

    ASSERT_EQ(::symlink(file.c_str(), (dir.path() + "link").c_str()), 0);
    // The link points to a real file, so a test that followed it would answer true.
    EXPECT_FALSE(FileUtility::is_file(dir.path() + "link"));  // the link itself
    EXPECT_FALSE(FileUtility::is_dir(dir.path() + "nothing"));
}

TEST(FileUtilityTest, RemoveDirEmptiesTheFolderAndKeepsIt) {
    // The link's target lies in a second folder outside the tree, so following the link would
    // delete a file whose loss shows.
    clinic_test::TempDir dir, outside;
    std::string root = dir.path() + "root";
    ASSERT_TRUE(FileUtility::createDirectory(root));
    ASSERT_TRUE(FileUtility::createDirectory(root + "/sub"));
    ASSERT_TRUE(FileUtility::createDirectory(root + "/sub/deeper"));
    put(root + "/a.txt", "a");
    put(root + "/sub/b.txt", "b");
    put(root + "/sub/deeper/c.txt", "c");
    put(outside.path() + "keep.txt", "keep");
    ASSERT_EQ(::symlink(outside.path().c_str(), (root + "/link").c_str()), 0);

    // Reports success although the link stays behind in the root.
    EXPECT_TRUE(FileUtility::removeDir(root));
    EXPECT_TRUE(FileUtility::is_dir(root));
    EXPECT_FALSE(FileUtility::is_dir(root + "/sub"));
    EXPECT_FALSE(FileUtility::isFileExist(root + "/a.txt"));
    // A link is neither followed nor removed.
    EXPECT_TRUE(FileUtility::isFileExist(outside.path() + "keep.txt"));
    struct stat st;
    // lstat looks at the link itself; stat would describe the folder it points to.
    EXPECT_EQ(::lstat((root + "/link").c_str(), &st), 0);

    // A path that does not exist counts as already removed, and a plain file given as the path is
    // deleted itself.
    EXPECT_TRUE(FileUtility::removeDir(dir.path() + "nothing"));
    put(dir.path() + "single.txt", "x");
    EXPECT_TRUE(FileUtility::removeDir(dir.path() + "single.txt"));
    EXPECT_FALSE(FileUtility::isFileExist(dir.path() + "single.txt"));
}

TEST(FileUtilityTest, StoragePathIsTheWritableFolder) {
    clinic_test::WritableDir dir;
    // The folder comes back exactly as set, with nothing appended.
    EXPECT_EQ(FileUtility::getStoragePath(), dir.path());
}
