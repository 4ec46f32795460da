#pragma once

#include <string>

namespace engine {
namespace ui {

class LayoutPlacement;
class Widget;
struct LayoutDesc;
struct WidgetDesc;

// Builds widget trees from ".ExportJson" layout files (format: assets/README.md, "Layouts").
class LayoutReader {
public:
    // The root widget, autoreleased; null (with a log line) for a missing or malformed file.
    // Missing pictures are logged once each and the layout still loads. The root is laid over
    // the design area of the director's window and pinned children go to their visible edges
    // (LayoutPlacement), as the window is when the file is read.
    static Widget* widgetFromJsonFile(const std::string& path);
    // The same from layout text; `source` names it in log lines.
    static Widget* widgetFromJsonString(const std::string& text, const std::string& source);
    // A parsed layout placed as `placement` says; autoreleased.
    static Widget* widgetFromLayout(const LayoutDesc& layout, const LayoutPlacement& placement);
    // One widget (and its children) from its parsed form, at the positions as written; autoreleased.
    static Widget* widgetFromDesc(const WidgetDesc& desc);
};

}  // namespace ui
}  // namespace engine
