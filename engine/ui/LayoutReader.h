#pragma once

#include <string>

namespace engine {
namespace ui {

class Widget;
struct WidgetDesc;

// Builds widget trees from ".ExportJson" layout files (format: assets/README.md, "Layouts").
class LayoutReader {
public:
    // The root widget, autoreleased; null (with a log line) for a missing or malformed file.
    // Missing pictures are logged once each and the layout still loads.
    static Widget* widgetFromJsonFile(const std::string& path);
    // The same from layout text; `source` names it in log lines.
    static Widget* widgetFromJsonString(const std::string& text, const std::string& source);
    // One widget (and its children) from its parsed form; autoreleased.
    static Widget* widgetFromDesc(const WidgetDesc& desc);
};

}  // namespace ui
}  // namespace engine
