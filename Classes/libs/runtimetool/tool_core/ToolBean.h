#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class Node;
}

// The data of one tool's row in a tools CSV file. Public and plain: the tool bar fills it, the
// logics read it, and level scenes may set the bone name and count and bind the tool again.
class ToolBean : public engine::Ref {
public:
    static ToolBean* create();
    bool init() { return true; }

    engine::Node* m_pTarget = nullptr;  // borrowed; the tool bar leaves it null
    std::string m_boneName;
    int m_iBoneCount = 0;
    std::vector<std::string> m_boneNames;
    std::string m_brushPath;
    std::string m_targetPath;
    std::string m_particle;
    std::string m_soundClickEnd;
    std::string m_soundClick;
    std::string m_shadowImg;
};
