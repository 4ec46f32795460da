#include "desktop/SceneQuery.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"
#include "libs/CFLayer.h"

namespace desktop {
namespace {

engine::Node* findShown(engine::Node* node, const std::string& name, bool wantArmature) {
    if (!node->isVisible()) return nullptr;
    if (node->getName() == name && (!wantArmature || dynamic_cast<engine::Armature*>(node))) return node;
    for (engine::Node* child : node->getChildren())
        if (engine::Node* found = findShown(child, name, wantArmature)) return found;
    return nullptr;
}

// The last screen layer in draw order inside `layer`, looking through the plain layers that
// screens are built of (their background, content and UI layers).
engine::Node* lastScreenLayer(engine::Node* layer) {
    const auto& children = layer->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        engine::Node* child = *it;
        if (!child->isVisible() || !dynamic_cast<engine::Layer*>(child)) continue;
        if (dynamic_cast<CFLayer*>(child)) return child;
        if (engine::Node* inner = lastScreenLayer(child)) return inner;
    }
    return nullptr;
}

}  // namespace

engine::Node* findVisibleNode(engine::Node* root, const std::string& name) {
    return root ? findShown(root, name, false) : nullptr;
}

engine::Vec2 worldCenter(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
}

bool resolvePoint(engine::Node* root, const ScriptPoint& point, engine::Vec2& out, std::string& reason) {
    if (!point.isTarget()) {
        out = point.point;
        return true;
    }
    if (!root) {
        reason = "no running scene for @" + point.target;
        return false;
    }
    std::size_t colon = point.target.find(':');
    if (colon == std::string::npos) {
        engine::Node* node = findVisibleNode(root, point.target);
        if (!node) {
            reason = "no visible node named \"" + point.target + "\"";
            return false;
        }
        out = worldCenter(node);
        return true;
    }
    std::string armatureName = point.target.substr(0, colon);
    std::string boneName = point.target.substr(colon + 1);
    auto* armature = static_cast<engine::Armature*>(findShown(root, armatureName, true));
    if (!armature) {
        reason = "no visible armature named \"" + armatureName + "\"";
        return false;
    }
    engine::Bone* bone = armature->getBone(boneName);
    if (!bone) {
        reason = "armature \"" + armatureName + "\" has no bone \"" + boneName + "\"";
        return false;
    }
    engine::Rect box = bone->getDisplayWorldBox();
    out = engine::Vec2(box.getMidX(), box.getMidY());
    return true;
}

engine::Node* topLayer(engine::Node* scene) {
    if (!scene) return nullptr;
    engine::Node* top = nullptr;
    const auto& children = scene->getChildren();
    for (auto it = children.rbegin(); it != children.rend() && !top; ++it)
        if ((*it)->isVisible() && dynamic_cast<engine::Layer*>(*it)) top = *it;
    if (!top) return scene;
    while (engine::Node* over = lastScreenLayer(top)) top = over;
    return top;
}

std::string className(const engine::Node* node) {
    if (!node) return std::string();
    const char* mangled = typeid(*node).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    return name;
}

}  // namespace desktop
