/*
 * Checks how one row of a CSV table becomes a ToolRow and then a tool. The cell parsers are tried
 * first on bare strings, where malformed input falls back to a default value. The fixture then
 * loads tools.csv for the tests that read rows by index, and the last test takes rows through
 * createTool and registerTool. That order matters, because the tool's logic is looked at only
 * after registration.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "libs/CSVParse.h"
#include "libs/runtimetool/tool_core/ToolRow.h"
#include "tests/game/libs/runtimetool/tool_core/ToolTestSupport.h"

namespace tool_test {
namespace {

// A point needs one pair of braces around exactly two finite numbers. Blanks around the braces or
// before a number are accepted. Anything else gives the default point as a whole, so "{0.5}" does
// not keep its x.
TEST(ToolRowCells, Points) {
    const struct {
        const char* cell;
        engine::Vec2 point;
    } cases[] = {
        {"{0.5,0}", {0.5f, 0.f}},
        {"{0.5, 0}", {0.5f, 0.f}},
        {" {1,-2} ", {1.f, -2.f}},
        {"{ 3, 4}", {3.f, 4.f}},
        {"0.5,0", {}},
        {"{0.5}", {}},
        {"{,0}", {}},
        {"{0,}", {}},
        {"", {}},
        {"{}", {}},
        {"{1,2,3}", {}},
        {"}{1,2}", {}},
        {"{{1,2}", {}},
        {"{1,2", {}},
        {"{nan,1}", {}},
        {"{1,inf}", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(ToolRow::parsePoint(c.cell), c.point);
    }
}

TEST(ToolRowCells, BooleansAndIntegers) {
    // The match is exact and untrimmed: only an empty cell, "0" and "false" are false. A single
    // blank, "00" and "FALSE" therefore count as true.
    for (const char* cell : {"1", "true", "yes", "FALSE", " ", "00"})
        EXPECT_TRUE(ToolRow::parseBool(cell)) << cell;
    for (const char* cell : {"", "0", "false"}) EXPECT_FALSE(ToolRow::parseBool(cell)) << cell;

    // Parsing skips leading blanks and stops at the first character that cannot continue the
    // integer, so "2.9" gives 2 and "+7x" gives 7. With no digits at the start the result is 0.
    // Values out of range are clamped: plain narrowing of 99999999999 to 32 bits would give
    // 1215752191 instead of INT_MAX.
    const struct {
        const char* cell;
        int value;
    } ints[] = {{"2", 2},
                {"2.9", 2},
                {"2 ", 2},
                {" -4", -4},
                {"+7x", 7},
                {"x3", 0},
                {"", 0},
                {"-", 0},
                {"99999999999", INT_MAX},
                {"-99999999999", INT_MIN}};
    for (const auto& c : ints) EXPECT_EQ(ToolRow::parseInt(c.cell), c.value) << c.cell;
}

class ToolRowTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        table = CSVParse::create(fixture("tools.csv"));
        // A fatal failure in SetUp keeps the test body from running, so the tests can dereference
        // table without a check.
        ASSERT_NE(table, nullptr);
    }
    CSVParse* table = nullptr;
};

TEST_F(ToolRowTest, ReadsEveryColumnByName) {
    ASSERT_EQ(table->getRows(), 6u);
    const ToolRow row = ToolRow::read(*table, 1);
    EXPECT_EQ(row.shadowImg, "shadow.png");
    EXPECT_EQ(row.defaultImg, "n.png");
    EXPECT_EQ(row.selectImg, "s.png");
    EXPECT_EQ(row.useImg, "u.png");
    EXPECT_EQ(row.page, 1);
    EXPECT_TRUE(row.isTool);
    EXPECT_EQ(row.defaultEffect, "TestDefault");
    EXPECT_EQ(row.clickEffect, "TestClick");
    EXPECT_EQ(row.logic, "TestLogic");
    EXPECT_FALSE(row.clickLogicDown);
    EXPECT_EQ(row.particle, "spark.plist");
    EXPECT_EQ(row.boneName, "saw");
    EXPECT_EQ(row.boneCount, 3);
    EXPECT_EQ(row.soundClickEnd, "end.mp3");
    EXPECT_EQ(row.soundClick, "click.mp3");
    EXPECT_EQ(row.toolName, "scalpel");
    // The four points share x = 0.5 and differ in y, so a mix-up between their columns shows here.
    EXPECT_EQ(row.anchorPoint, engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(row.dragPoint, engine::Vec2(0.5f, 0.1f));
    EXPECT_EQ(row.responsePoint, engine::Vec2(0.5f, 1.f));
    EXPECT_EQ(row.actionPoint, engine::Vec2(0.5f, 0.9f));
    EXPECT_EQ(row.offset, engine::Vec2(5.f, 7.f));
    EXPECT_EQ(row.targetPath, "target.png");
    EXPECT_EQ(row.brushPath, "brush.png");

    // Empty cells take the defaults; a row past the end reads as empty.
    const ToolRow gauze = ToolRow::read(*table, 5);
    EXPECT_EQ(gauze.offset, engine::Vec2::ZERO);
    EXPECT_EQ(gauze.brushPath, "");
    EXPECT_EQ(gauze.logic, "TestLogic ");  // cells are not trimmed
    const ToolRow none = ToolRow::read(*table, 99);
    EXPECT_EQ(none.defaultImg, "");
    EXPECT_EQ(none.page, 0);
    EXPECT_FALSE(none.isTool);
}

TEST_F(ToolRowTest, MissingColumnsReadAsEmptyCells) {
    CSVParse* pages = CSVParse::create(fixture("pages.csv"));
    ASSERT_NE(pages, nullptr);
    const ToolRow row = ToolRow::read(*pages, 2);
    EXPECT_EQ(row.toolName, "two");
    EXPECT_EQ(row.page, 3);
    EXPECT_EQ(row.offset, engine::Vec2::ZERO);
    EXPECT_EQ(row.dragPoint, engine::Vec2::ZERO);  // not the tool's built-in (0.5, 0.5)
    EXPECT_EQ(row.defaultEffect, "");
    EXPECT_FALSE(row.isTool);
}

TEST_F(ToolRowTest, BuildsAConfiguredTool) {
    engine::FileUtils::getInstance()->addSearchPath(std::string(CLINIC_TEST_DATA_DIR) + "/data");
    // The ToolRow is a temporary that is gone after this statement, so the tool and its bean must
    // hold everything checked below themselves.
    QZTool* scalpel = ToolRow::read(*table, 1).createTool();
    QZTool* forceps = ToolRow::read(*table, 2).createTool();
    ASSERT_NE(scalpel, nullptr);
    ASSERT_NE(forceps, nullptr);
    EXPECT_EQ(scalpel->getName(), "scalpel");
    // The use sprite is anchored at the row's drag point, not at its anchorPoint of (0.5, 0.5).
    EXPECT_EQ(scalpel->m_pUseSprite->getAnchorPoint(), engine::Vec2(0.5f, 0.1f));
    EXPECT_EQ(scalpel->getResponsePoint(), engine::Vec2(0.5f, 1.f));
    // Measured from the drag point: 0.9 of the 80-point use picture above it.
    EXPECT_TRUE(scalpel->getUseOffsetValue().fuzzyEquals({0.f, 72.f}, 1e-3f));
    EXPECT_EQ(scalpel->getActionPoint(), engine::Vec2(0.5f, 0.9f));
    EXPECT_TRUE(scalpel->getIsTool());
    EXPECT_FALSE(scalpel->getClickLogicDown());
    EXPECT_TRUE(forceps->getClickLogicDown());

    // Same names share their index in each list.
    EXPECT_EQ(scalpel->getBeforeEffect(), forceps->getBeforeEffect());
    // The tool stores an index, and the manager's list turns it back into the name.
    EXPECT_EQ(manager()->getBeforeEffects()[static_cast<std::size_t>(scalpel->getBeforeEffect())],
              "TestBefore");
    EXPECT_EQ(manager()->getLogics()[static_cast<std::size_t>(scalpel->getLogicIndex())], "TestLogic");

    ToolBean* bean = scalpel->m_pToolBean;
    ASSERT_NE(bean, nullptr);
    EXPECT_EQ(bean->m_shadowImg, "shadow.png");
    EXPECT_EQ(bean->m_particle, "spark.plist");
    EXPECT_EQ(bean->m_boneName, "saw");
    EXPECT_EQ(bean->m_iBoneCount, 3);
    EXPECT_EQ(bean->m_targetPath, "target.png");
    EXPECT_EQ(bean->m_brushPath, "brush.png");
    EXPECT_EQ(bean->m_soundClickEnd, "end.mp3");
    EXPECT_EQ(bean->m_soundClick, "click.mp3");
    // At this stage the bean carries the target's path but no target object.
    EXPECT_EQ(bean->m_pTarget, nullptr);

    // Registration makes the logic with the bean; its particle joins the level layer.
    manager()->registerTool(scalpel);
    ASSERT_NE(scalpel->getLogic(), nullptr);
    // Pointer equality: the logic works on the tool's own bean, not on a copy.
    EXPECT_EQ(scalpel->getLogic()->getData(), bean);
    EXPECT_NE(scalpel->getLogic()->getParticle(), nullptr);

    // A logic name with a trailing blank names no class: no logic.
    QZTool* gauze = ToolRow::read(*table, 5).createTool();
    manager()->registerTool(gauze);
    EXPECT_EQ(gauze->getLogic(), nullptr);

    // Without a normal image createTool returns null and logs the message. The count of 1 also
    // shows that rows 1, 2 and 5 did not log it.
    EXPECT_EQ(ToolRow::read(*table, 4).createTool(), nullptr);
    EXPECT_EQ(logCount("normal image shold not be nullptr!"), 1);
}

}  // namespace
}  // namespace tool_test
