#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "libs/runtimetool/tool_core/Tool.h"

namespace engine {
class Armature;
}

// A tool with named target rectangles in world coordinates, taken from bones of the patient's
// armature or from nodes. The rectangles are snapshots: they do not follow later movement.
class QZTool : public Tool {
public:
    static QZTool* create(const std::string& normal, const std::string& select, const std::string& use);

    // From the ToolBean's bone name and count: count 1 gives one rectangle of that name, n >= 2
    // the series "<name>_1" .. "<name>_n". Nothing without an armature, bean or positive count.
    void bindArmature(engine::Armature* armature);
    // The node's world box under the bean's bone name (old rectangles dropped).
    void bindNode(engine::Node* node);
    void addBoneRect(engine::Armature* armature, const std::string& name);
    void addBoneRect(engine::Armature* armature, const std::vector<std::string>& names);
    void addBoneRects(engine::Armature* armature, const std::string& baseName, int count);
    // The axis-aligned world box of the node's content rectangle.
    void addNodeRect(engine::Node* node, const std::string& name);
    // A name already present keeps its first rectangle (logged).
    void addRect(const std::string& name, const engine::Rect& rect);
    // Rect::ZERO when absent.
    engine::Rect getBoneRect(const std::string& name) const;
    void updateBoneRect(const std::string& name, const engine::Rect& rect);
    void removeBoneRect(const std::string& name);
    int getBoneRectCount() const { return static_cast<int>(m_boneRects.size()); }
    // Ascending by name (byte-wise).
    const std::map<std::string, engine::Rect>& getBoneRects() const { return m_boneRects; }

private:
    std::map<std::string, engine::Rect> m_boneRects;
};
