// One row of a tools table over arbitrary bytes, under the real header, read as the tool bar does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "libs/CSVParse.h"
#include "libs/runtimetool/tool_core/ToolRow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string header = [] {
        CSVParse* table = CSVParse::create("Levels/Level2/level2_1_tools.csv");
        std::string line = "name,defaultImg";
        if (table && table->getRows() > 0) {
            line.clear();
            for (int c = 0; c < table->getCols(); ++c)
                line += std::string(c ? "," : "") + table->getData(0, c);
        }
        return line;
    }();
    CSVParse csv;
    csv.loadData(header + "\n" + std::string(reinterpret_cast<const char*>(data), size));
    for (unsigned int row = 1; row < csv.getRows(); ++row) {
        ToolRow tool = ToolRow::read(csv, row);
        volatile std::size_t n = tool.soundClick.size() + tool.toolName.size() + tool.targetPath.size();
        (void)n;
    }
    // What create() autoreleased goes, as at a frame's end.
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}
