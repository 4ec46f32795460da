/*
 * Turns one text row of a tools table into typed values and then into a configured tool. read()
 * fetches cells by column name and passes the typed ones through parsers that answer a default
 * instead of failing, so a malformed number or point does not stop the row. createTool() works
 * from the stored fields alone: it trades effect and logic names for what ToolManager returns and
 * puts the art, bone and sound settings in a ToolBean. It does not apply page or offset, which
 * stay in the row for the caller.
 */
#include "libs/runtimetool/tool_core/ToolRow.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "libs/CSVParse.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolBean.h"
#include "libs/runtimetool/tool_core/ToolManager.h"

namespace {
// std::isspace needs a value in the unsigned char range; a plain char can be negative for
// non-ASCII text, which would be undefined behaviour.
bool isBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// A decimal number after optional blanks; false when it is not a finite number.
bool readNumber(const std::string& text, float& out) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    const char* begin = text.c_str() + i;
    char* end = nullptr;
    const float value = std::strtof(begin, &end);
    // strtof stops at the first character that does not fit, so "12px" reads as 12. No progress
    // means no number; "inf" or an overflowing "1e99" fails isfinite. On failure out keeps its old
    // value.
    if (end == begin || !std::isfinite(value)) return false;
    out = value;
    return true;
}
}  // namespace

int ToolRow::parseInt(const std::string& cell) {
    std::size_t i = 0;
    while (i < cell.size() && isBlank(cell[i])) ++i;
    bool negative = false;
    // The sign must touch the digits: "-5" gives -5, while "- 5" finds no digit after the sign and
    // gives 0.
    if (i < cell.size() && (cell[i] == '+' || cell[i] == '-')) negative = cell[i++] == '-';
    long long value = 0;
    for (; i < cell.size() && std::isdigit(static_cast<unsigned char>(cell[i])); ++i) {
        value = value * 10 + (cell[i] - '0');
        // The limit is INT_MAX + 1 so that "-2147483648" survives until it is negated.
        // "99999999999" stops at its tenth digit with 9999999999 and is clamped to INT_MAX;
        // stopping early also keeps value from overflowing.
        if (value > static_cast<long long>(INT_MAX) + 1) break;  // clamped below
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

bool ToolRow::parseBool(const std::string& cell) {
    // The match is exact, so "FALSE", " 0" and "0.0" all count as true.
    return !(cell.empty() || cell == "0" || cell == "false");
}

engine::Vec2 ToolRow::parsePoint(const std::string& cell) {
    const std::size_t open = cell.find('{');
    const std::size_t close = cell.find('}');
    if (open == std::string::npos || close == std::string::npos || close < open) return engine::Vec2::ZERO;
    // Text outside the braces is ignored. For "{0.5,1}" open is 0 and close is 6, so inner is
    // "0.5,1".
    const std::string inner = cell.substr(open + 1, close - open - 1);
    // A nested list such as "{{1,2},{3,4}}" leaves "{1,2" here and is refused.
    if (inner.empty() || inner.find('{') != std::string::npos) return engine::Vec2::ZERO;
    const std::size_t comma = inner.find(',');
    if (comma == std::string::npos || inner.find(',', comma + 1) != std::string::npos)
        return engine::Vec2::ZERO;
    const std::string first = inner.substr(0, comma);
    const std::string second = inner.substr(comma + 1);
    if (first.empty() || second.empty()) return engine::Vec2::ZERO;
    float x = 0.f, y = 0.f;
    // Both halves must parse: "{5,x}" gives (0, 0), not (5, 0).
    if (!readNumber(first, x) || !readNumber(second, y)) return engine::Vec2::ZERO;
    return engine::Vec2(x, y);
}

ToolRow ToolRow::read(const CSVParse& table, unsigned int row) {
    auto cell = [&](const char* column) { return std::string(table.getDatas(row, column)); };
    ToolRow r;
    r.shadowImg = cell("shadowImg");
    r.defaultImg = cell("defaultImg");
    r.selectImg = cell("selectImg");
    r.useImg = cell("useImg");
    r.page = parseInt(cell("page"));
    r.isTool = parseBool(cell("isTool"));
    r.defaultEffect = cell("defaultEffect");
    r.beforeEffect = cell("beforeEffect");
    r.usingEffect = cell("usingEffect");
    r.afterEffect = cell("afterEffect");
    r.clickEffect = cell("clickEffect");
    r.logic = cell("logic");
    r.clickLogicDown = parseBool(cell("clickLogicDown"));
    r.particle = cell("particle");
    r.boneName = cell("boneName");
    r.boneCount = parseInt(cell("boneCount"));
    r.soundClickEnd = cell("soundClickEnd");
    r.soundClick = cell("soundClick");
    r.toolName = cell("toolName");
    r.anchorPoint = parsePoint(cell("anchorPoint"));
    r.dragPoint = parsePoint(cell("dragPoint"));
    r.responsePoint = parsePoint(cell("responsePoint"));
    r.actionPoint = parsePoint(cell("actionPoint"));
    r.offset = parsePoint(cell("offset"));
    r.targetPath = cell("targetPath");
    r.brushPath = cell("brushPath");
    return r;
}

std::string ToolRow::missingColumns(const CSVParse& table, unsigned int row) {
    std::string missing;
    // Cells are matched to columns by position, so a short row lacks the last ones: with 26 header
    // fields and 24 cells, columns 24 and 25 are named. A row as long as the header or longer
    // skips the loop.
    for (unsigned int c = table.getFieldCount(row); c < table.getFieldCount(0); ++c) {
        const std::string name = table.getData(0, c);
        if (name.empty()) continue;  // a column without a name is read by nobody
        if (!missing.empty()) missing += ", ";
        missing += name;
    }
    return missing;
}

QZTool* ToolRow::createTool() const {
    QZTool* tool = QZTool::create(defaultImg, selectImg, useImg);
    if (!tool) return nullptr;
    tool->setName(toolName);
    tool->setAnchorPoint(anchorPoint);
    // The drag point first: the response point's offset is measured from the use anchor.
    tool->setDragPoint(dragPoint);
    tool->setResponsePoint(responsePoint);
    tool->setActionPoint(actionPoint);

    ToolManager* manager = ToolManager::getInstance();
    // Each name goes to the ToolManager list of its own kind, and the tool keeps only the returned
    // value.
    tool->setDefaultEffect(manager->addDefaultEffect(defaultEffect));
    tool->setBeforeEffect(manager->addBeforeEffect(beforeEffect));
    tool->setUsingEffect(manager->addUsingEffect(usingEffect));
    tool->setAfterEffect(manager->addAfterEffect(afterEffect));
    tool->setClickEffect(manager->addClickEffect(clickEffect));
    tool->setLogicIndex(manager->addLogic(logic));
    tool->setClickLogicDown(clickLogicDown);
    tool->setIsTool(isTool);

    ToolBean* bean = ToolBean::create();
    // Without a bean the tool is still returned, just with no logic data set.
    if (bean) {
        bean->m_shadowImg = shadowImg;
        bean->m_particle = particle;
        bean->m_boneName = boneName;
        bean->m_iBoneCount = boneCount;
        bean->m_targetPath = targetPath;
        bean->m_brushPath = brushPath;
        bean->m_soundClickEnd = soundClickEnd;
        bean->m_soundClick = soundClick;
        tool->setLogicData(bean);
    }
    return tool;
}
