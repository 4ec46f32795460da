/*
 * Exercises the CSV reader at three levels: splitting one line into fields, cutting text into
 * rows, and loading files through create. Text cases go through split or loadData on a local
 * parser, while file cases write a table into a temporary folder and read it back by column name.
 * The tables made by create belong to the autorelease pool, so those tests end by clearing it.
 * Failed loads are told apart by the result and by the log.
 */
#include "libs/CSVParse.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/FileUtils.h"
#include "tests/engine/storage/TempDir.h"

namespace {

// Reads each row to the full column count through getData, so a short row comes back padded with
// empty strings: "d" under a three-column header becomes d and two empty cells.
std::vector<std::vector<std::string>> rowsOf(const CSVParse& csv) {
    std::vector<std::vector<std::string>> rows(csv.getRows());
    for (unsigned r = 0; r < csv.getRows(); ++r)
        for (int c = 0; c < csv.getCols(); ++c) rows[r].push_back(csv.getData(r, static_cast<unsigned>(c)));
    return rows;
}

// Calls split on a parser that has loaded nothing, which keeps row cutting out of the field cases.
std::vector<std::string> fieldsOf(const std::string& line) {
    CSVParse csv;
    std::vector<std::string> fields;
    csv.split(fields, line);
    return fields;
}

}  // namespace

TEST(CsvParseTest, CarriageReturnLineFeedTableReadsByColumnName) {
    clinic_test::TempDir dir;
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile("name,page\r\nscalpel,1\r\n", dir.path() + "t.csv"));
    CSVParse* csv = CSVParse::create(dir.path() + "t.csv");
    ASSERT_NE(csv, nullptr);
    // The pool holds the table, so the test never deletes it.
    EXPECT_TRUE(engine::AutoreleasePool::getInstance()->contains(csv));
    EXPECT_EQ(csv->getRows(), 2u);
    EXPECT_EQ(csv->getCols(), 2);
    EXPECT_STREQ(csv->getDatas(1, "page"), "1");
    EXPECT_STREQ(csv->getDatas(1, "name"), "scalpel");
    EXPECT_STREQ(csv->getDatas(1, "Page"), "");  // case-sensitive
    EXPECT_EQ(csv->findColsData(1, "page"), 1);
    // No row or cell of this table holds 7, and -1 reports that.
    EXPECT_EQ(csv->findColsData(7, "page"), -1);
    // A column or row out of range gives an empty C string rather than null, so callers can use
    // the result unchecked.
    EXPECT_STREQ(csv->getData(0, 99), "");
    EXPECT_STREQ(csv->getData(99, 0), "");
    // Comes last because csv may be gone once the pool lets go of it.
    engine::AutoreleasePool::getInstance()->clear();
}

TEST(CsvParseTest, RowsEndAtAnyLineEnd) {
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::vector<std::string>> rows;
    };
    // Since a blank line gives no row, a carriage return and line feed pair yields the same table
    // whether it is taken as one end or two.
    const Case cases[] = {
        {"line feeds alone", "name,page\nscalpel,1\n", {{"name", "page"}, {"scalpel", "1"}}},
        {"carriage returns alone", "a\rb\r", {{"a"}, {"b"}}},
        {"mixed line ends", "a,b\r\nc,d\ne,f\rg,h", {{"a", "b"}, {"c", "d"}, {"e", "f"}, {"g", "h"}}},
        {"blank lines give no row", "a,b\r\n\r\n\n\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"last line without an end", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"a line feed then a carriage return is two ends", "a\n\rb", {{"a"}, {"b"}}},
        {"short rows leave empty cells", "a,b,c\r\nd\r\n", {{"a", "b", "c"}, {"d", "", ""}}},
    };
    for (const auto& c : cases) {
        CSVParse csv;
        csv.loadData(c.content);
        EXPECT_EQ(rowsOf(csv), c.rows) << c.name;
    }
}

TEST(CsvParseTest, LineFeedTableReadsByColumnName) {
    clinic_test::TempDir dir;
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile("name,page\nscalpel,1\nswab\n", dir.path() + "t.csv"));
    CSVParse* csv = CSVParse::create(dir.path() + "t.csv");
    ASSERT_NE(csv, nullptr);
    EXPECT_EQ(csv->getRows(), 3u);
    EXPECT_STREQ(csv->getDatas(1, "page"), "1");
    // getFieldCount gives the cells a row really has, without the padding: "scalpel,1" has 2 and
    // "swab" has 1. Row 3 is past the end and counts 0.
    EXPECT_EQ(csv->getFieldCount(1), 2u);
    EXPECT_EQ(csv->getFieldCount(2), 1u);
    EXPECT_EQ(csv->getFieldCount(3), 0u);
    engine::AutoreleasePool::getInstance()->clear();
}

TEST(CsvParseTest, AFileThatGivesNoRowsIsLogged) {
    clinic_test::TempDir dir;
    auto* files = engine::FileUtils::getInstance();
    // Nothing but line ends: the file has bytes but no rows, so create still returns a table. The
    // zero-byte file below gives null instead.
    ASSERT_TRUE(files->writeStringToFile("\r\n\n\r", dir.path() + "blank.csv"));
    ASSERT_TRUE(files->writeStringToFile("", dir.path() + "empty.csv"));

    std::vector<std::string> logs;
    const int sink = engine::Log::addSink([&](const engine::LogLine& l) { logs.push_back(l.text); });
    CSVParse* blank = CSVParse::create(dir.path() + "blank.csv");
    CSVParse* empty = CSVParse::create(dir.path() + "empty.csv");
    CSVParse* missing = CSVParse::create(dir.path() + "missing.csv");
    // Armed directly before the create it is meant for, since it hits the next read. The same file
    // loaded a moment earlier, so the null result comes from the failure alone.
    engine::FileIO::failNext(engine::FileIO::Op::Read, EIO);
    CSVParse* unreadable = CSVParse::create(dir.path() + "blank.csv");
    engine::FileIO::clearFailures();
    // The sink writes into the local vector by reference, so it has to go before an ASSERT below
    // can leave the test.
    engine::Log::removeSink(sink);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->getRows(), 0u);
    EXPECT_EQ(empty, nullptr);
    EXPECT_EQ(missing, nullptr);  // the caller says what it cannot read
    EXPECT_EQ(unreadable, nullptr);
    // Four creates but three messages: the missing file logs nothing here. The vector comparison
    // also fixes their order.
    EXPECT_EQ(logs, (std::vector<std::string>{
                        "CSVParse: " + dir.path() + "blank.csv gives no rows",
                        "CSVParse: " + dir.path() + "empty.csv is empty; it gives no rows",
                        "CSVParse: " + dir.path() + "blank.csv does not read (Input/output error); it gives no rows"}));
    engine::AutoreleasePool::getInstance()->clear();
}

TEST(CsvParseTest, FieldSplitting) {
    struct Case {
        const char* line;
        std::vector<std::string> fields;
    };
    // Take the doubled quote: the second quote closes the field "a", the third is the skipped byte
    // after it, and b with its quote is read as a plain field. Blanks around a field are kept, and
    // an empty line has no fields while a lone comma has two.
    const Case cases[] = {
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {",", {"", ""}},
        {" a , b ", {" a ", " b "}},
        {"\"x,y\",z", {"x,y", "z"}},
        {"\"a\"\"b\"", {"a", "b\""}},      // a doubled quote is no escape
        {"\"q\"|rest", {"q", "rest"}},     // the byte after a closing quote is skipped
        {"\"open,never closed", {"open,never closed"}},
        {"a,\"", {"a", ""}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(fieldsOf(c.line), c.fields) << c.line;
}

TEST(CsvParseTest, OtherSeparatorsAndMissingFiles) {
    CSVParse tabs("\t");
    std::vector<std::string> fields;
    // With a tab as separator the comma is ordinary text.
    tabs.split(fields, "a,b\tc");
    EXPECT_EQ(fields, (std::vector<std::string>{"a,b", "c"}));

    EXPECT_EQ(CSVParse::create("Levels/no_such_table.csv"), nullptr);
    EXPECT_EQ(CSVParse::create(""), nullptr);
    CSVParse csv;
    EXPECT_FALSE(csv.loadFile("/no/such/file.csv"));
    // A failed load leaves an empty table that can still be asked for cells.
    EXPECT_EQ(csv.getRows(), 0u);
    EXPECT_STREQ(csv.getDatas(0, "name"), "");
}
