#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

// Reads a comma-separated table into rows of text fields, bytes as they stand in the file.
//
// Rows end at a carriage return and line feed, a carriage return alone or a line feed alone;
// empty rows are skipped. Fields are not trimmed; a field that begins with a double quote runs to
// the next double quote (no escapes), and the byte after the closing quote is skipped. A quoted
// field without its closing quote runs to the end of the row.
class CSVParse : public engine::Ref {
public:
    // Reads the file with the separator ","; null when it cannot be read or is empty (only an
    // empty file is logged here). The reader is autoreleased: retain it to keep it past the
    // current frame.
    static CSVParse* create(const std::string& file);

    // An empty separator means ",".
    explicit CSVParse(const std::string& separator = ",");
    ~CSVParse() override;

    // False when the file gives no data; a file whose bytes give no row is logged.
    bool loadFile(const std::string& file);
    // Reads the rows of a whole table held in memory (appended to those read before).
    void loadData(const std::string& content);

    // Appends the fields of one row to fields.
    void split(std::vector<std::string>& fields, const std::string& line);
    // Each reads one field beginning at start and returns the index where it ends.
    int advquoted(const std::string& line, std::string& field, int start);
    int advplain(const std::string& line, std::string& field, int start);

    // Rows, header included.
    unsigned int getRows() const { return static_cast<unsigned int>(m_data.size()); }
    // The largest number of fields of any row.
    int getCols() const { return m_cols; }
    // The fields of that row as read (0 when it is no row).
    unsigned int getFieldCount(unsigned int row) const {
        return row < m_data.size() ? static_cast<unsigned int>(m_data[row].size()) : 0u;
    }

    // The field's text, or "" out of range. The pointer lives as long as the reader.
    const char* getData(unsigned int row, unsigned int col) const;
    // Index of the header field (row 0) equal to name, searched over the columns that both the
    // row and the header have; -1 when none or when row is not a row.
    int findColsData(unsigned int row, const std::string& name) const;
    // getData of the row and of the header column called name ("" when there is none).
    const char* getDatas(unsigned int row, const std::string& name) const;

private:
    std::string m_separator;
    int m_cols = 0;
    std::vector<std::vector<std::string>> m_data;
};
