// Every table of the asset pack must end its rows with carriage returns: the reader does not
// end a row at a bare line feed, so such a file reads as one long row.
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

TEST(AssetCsvTest, EveryTableEndsItsRowsWithCarriageReturns) {
    const std::string assets = engine::FileUtils::getInstance()->getSearchPaths().at(0);
    ASSERT_EQ(::nftw(assets.c_str(), &collect, 16, FTW_PHYS), 0) << assets;
    for (const auto& path : g_found) {
        std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
                ADD_FAILURE() << path << ": bare line feed at byte " << i;
                break;
            }
        }
        CSVParse csv;
        ASSERT_TRUE(csv.loadFile(path)) << path << " is empty";
        EXPECT_GE(csv.getRows(), 1u) << path;
    }
}
