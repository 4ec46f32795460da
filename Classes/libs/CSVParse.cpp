/*
 * Loads a text table into memory and answers lookups by row and column. loadFile reads the bytes
 * and passes them to loadData, which cuts them into lines; split then walks each line, letting
 * advquoted or advplain take one field at a time. The getters read the stored rows, and the name
 * lookups treat row 0 as the header.
 */
#include "libs/CSVParse.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/FileUtils.h"

CSVParse* CSVParse::create(const std::string& file) {
    auto* reader = new (std::nothrow) CSVParse(",");
    if (reader && reader->loadFile(file)) {
        reader->autorelease();
        return reader;
    }
    delete reader;
    return nullptr;
}

CSVParse::CSVParse(const std::string& separator) : m_separator(separator.empty() ? "," : separator) {}

CSVParse::~CSVParse() {
    for (auto& row : m_data) row.clear();
    m_data.clear();
}

bool CSVParse::loadFile(const std::string& file) {
    auto* fu = engine::FileUtils::getInstance();
    const std::string path = fu->fullPathForFilename(file);
    std::string bytes;
    const engine::FileIO::ReadResult read =
        path.empty() ? engine::FileIO::ReadResult::Missing : engine::FileIO::readFile(path, bytes);
    if (read == engine::FileIO::ReadResult::Failed) {
        engine::log("CSVParse: %s does not read (%s); it gives no rows", file.c_str(), std::strerror(errno));
        return false;
    }
    // A missing file also ends up here with no bytes, but only a file that was really read is
    // logged as empty.
    if (bytes.empty()) {
        if (read == engine::FileIO::ReadResult::Read) engine::log("CSVParse: %s is empty; it gives no rows", file.c_str());
        return false;
    }

    // Rows add up over several loads, so the count before this one is needed to tell whether this
    // file gave any. Finding none is logged but still counts as success.
    const std::size_t before = m_data.size();
    loadData(bytes);
    if (m_data.size() == before) engine::log("CSVParse: %s gives no rows", file.c_str());
    return true;
}

void CSVParse::loadData(const std::string& content) {
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find_first_of("\r\n", start);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(start, end - start);
        start = end + 1;
        // A carriage return and line feed pair is one row end, so the line feed is stepped over as
        // well. Without this the pair would still work, but through an extra empty line.
        if (end + 1 < content.size() && content[end] == '\r' && content[end + 1] == '\n') ++start;
        if (line.empty()) continue;

        std::vector<std::string> fields;
        split(fields, line);
        m_cols = std::max(m_cols, static_cast<int>(fields.size()));
        m_data.push_back(std::move(fields));
    }
}

void CSVParse::split(std::vector<std::string>& fields, const std::string& line) {
    const int length = static_cast<int>(line.size());
    if (length == 0) return;
    int i = 0;
    int end;
    do {
        std::string field;
        if (i < length && line[static_cast<std::size_t>(i)] == '"') {
            end = advquoted(line, field, i + 1);
        } else {
            end = advplain(line, field, i);
        }
        fields.push_back(std::move(field));
        // end is the index just after the field, normally that of the separator. For "a," the
        // first field ends at 1, which is below the length 2, so the loop runs once more and adds
        // an empty second field; for "a" it ends at 1, the length, and the loop stops.
        i = end + 1;
    } while (end < length);
}

int CSVParse::advquoted(const std::string& line, std::string& field, int start) {
    std::size_t from = static_cast<std::size_t>(start);
    std::size_t close = line.find('"', from);
    if (close == std::string::npos) {
        field = from < line.size() ? line.substr(from) : std::string();
        return static_cast<int>(line.size());
    }
    field = line.substr(from, close - from);
    // One past the closing quote, where the separator is expected; split then steps over that
    // byte.
    return static_cast<int>(close) + 1;
}

int CSVParse::advplain(const std::string& line, std::string& field, int start) {
    std::size_t from = static_cast<std::size_t>(start);
    if (from >= line.size()) {
        field.clear();
        return static_cast<int>(line.size());
    }
    std::size_t sep = line.find(m_separator, from);
    if (sep == std::string::npos) sep = line.size();
    field = line.substr(from, sep - from);
    return static_cast<int>(sep);
}

const char* CSVParse::getData(unsigned int row, unsigned int col) const {
    if (row >= m_data.size() || col >= m_data[row].size()) return "";
    return m_data[row][col].c_str();
}

int CSVParse::findColsData(unsigned int row, const std::string& name) const {
    if (row >= m_data.size()) return -1;
    const auto& header = m_data[0];
    // A short row limits the search, so a column found here can be read from the row: with 5
    // header fields and 3 in the row, only columns 0 to 2 are compared.
    std::size_t cols = std::min(header.size(), m_data[row].size());
    for (std::size_t c = 0; c < cols; ++c) {
        if (header[c] == name) return static_cast<int>(c);
    }
    return -1;
}

const char* CSVParse::getDatas(unsigned int row, const std::string& name) const {
    int col = findColsData(row, name);
    if (col < 0) return "";
    return getData(row, static_cast<unsigned int>(col));
}
