// Every table of the asset pack reads as a header and rows with a cell for each header column
// (the tool bar skips a shorter row).
#include <ftw.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/FileUtils.h"
#include "libs/CSVParse.h"

namespace {

std::vector<std::string> g_found;

int collect(const char* path, const struct stat*, int type, struct FTW*) {
    std::string p = path;
    if (type == FTW_F && p.size() > 4 && p.compare(p.size() - 4, 4, ".csv") == 0) g_found.push_back(p);
    return 0;
}

}  // namespace

TEST(AssetCsvTest, EveryTableHasAHeaderAndFullRows) {
    const std::string assets = engine::FileUtils::getInstance()->getSearchPaths().at(0);
    ASSERT_EQ(::nftw(assets.c_str(), &collect, 16, FTW_PHYS), 0) << assets;
    ASSERT_FALSE(g_found.empty()) << assets;
    for (const auto& path : g_found) {
        CSVParse csv;
        ASSERT_TRUE(csv.loadFile(path)) << path << " is empty";
        EXPECT_GE(csv.getRows(), 2u) << path;
        for (unsigned int row = 1; row < csv.getRows(); ++row)
            EXPECT_EQ(csv.getFieldCount(row), csv.getFieldCount(0)) << path << " row " << row;
    }
}
