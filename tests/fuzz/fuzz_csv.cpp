// The CSV reader over arbitrary table bytes: every row and cell reachable, by index and by name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "libs/CSVParse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    CSVParse csv;
    csv.loadData(bytes);
    std::size_t total = 0;
    for (unsigned r = 0; r <= csv.getRows(); ++r) {
        for (int c = 0; c <= csv.getCols(); ++c) total += std::string(csv.getData(r, static_cast<unsigned>(c))).size();
        if (csv.getRows() > 0) total += std::string(csv.getDatas(r, csv.getData(0, r % (csv.getCols() + 1)))).size();
    }
    return total == static_cast<std::size_t>(-1) ? 1 : 0;
}
