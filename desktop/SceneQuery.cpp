/*
 * Answers questions about the scene tree as it stands at the moment of the call: where a script
 * point lies in the world, which shown node has a name, and which layer is on top. resolvePoint is
 * the main path, going through findShown for names and onScreen for the visible area. Nothing is
 * cached and no reference is held on the nodes handed back, so an answer is good for the current
 * state of the tree.
 */
#include "desktop/SceneQuery.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"
#include "libs/AdapterScreen.h"
#include "libs/CFLayer.h"

namespace desktop {
namespace {

// A node of that name; an armature also answers to its skeleton's own name.
bool isNamed(engine::Node* node, const std::string& name, bool wantArmature) {
    if (!wantArmature) return node->getName() == name;
    // The cast gives null for other kinds of node, so a plain node that shares the name is passed
    // over and the search goes on.
    auto* armature = dynamic_cast<engine::Armature*>(node);
    return armature && (armature->getName() == name || armature->getArmatureData().name == name);
}

// Depth first in draw order; `accept` (when set) filters the named candidates.
template <typename Accept>
engine::Node* findShown(engine::Node* node, const std::string& name, bool wantArmature,
                        const Accept& accept) {
    // A hidden node ends the search of its whole subtree, so a visible child under a hidden parent
    // is not found.
    if (!node->isVisible()) return nullptr;
    // A named node that accept turns down does not end the search: its children and later siblings
    // are still tried.
    if (isNamed(node, name, wantArmature) && accept(node)) return node;
    for (engine::Node* child : node->getChildren())
        if (engine::Node* found = findShown(child, name, wantArmature, accept)) return found;
    return nullptr;
}

engine::Node* findShown(engine::Node* node, const std::string& name, bool wantArmature) {
    return findShown(node, name, wantArmature, [](engine::Node*) { return true; });
}

// Points exactly on the edge count as on screen.
bool onScreen(const engine::Vec2& p) {
    engine::Rect visible = visibleArea();
    return p.x >= visible.getMinX() && p.x <= visible.getMaxX() && p.y >= visible.getMinY() &&
           p.y <= visible.getMaxY();
}

std::string pointText(const engine::Vec2& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", p.x, p.y);
    return text;
}

// The last screen layer in draw order inside `layer`, looking through the plain layers that
// screens are built of (their background, content and UI layers).
engine::Node* lastScreenLayer(engine::Node* layer) {
    // Goes backwards, so the child drawn last is tried first. A CFLayer is an answer by itself;
    // another kind of layer is searched inside, and if it holds none the walk moves on to the
    // sibling drawn before it.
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

engine::Rect visibleArea() {
    engine::Director* director = engine::Director::getInstance();
    return engine::Rect(director->getVisibleOrigin(), director->getVisibleSize());
}

// With an offset of (0, 88), the design point (320, 480) becomes (320, 568).
engine::Vec2 designToWorld(const engine::Vec2& point) {
    return point + AdapterScreen::getInstance()->m_offset;
}

engine::Node* findVisibleNode(engine::Node* root, const std::string& name) {
    return root ? findShown(root, name, false) : nullptr;
}

engine::Vec2 worldCenter(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
}

// A plain point is converted without a screen check. On failure only reason is meaningful: the
// bone branch has already written out when it finds the point off screen.
bool resolvePoint(engine::Node* root, const ScriptPoint& point, engine::Vec2& out, std::string& reason) {
    if (!point.isTarget()) {
        out = designToWorld(point.point);
        return true;
    }
    if (!root) {
        reason = "no running scene for @" + point.target;
        return false;
    }
    std::size_t colon = point.target.find(':');
    if (colon == std::string::npos) {
        // The filter matters when several nodes share a name: one whose centre is off screen is
        // skipped in favour of a later one that can be touched.
        engine::Node* node =
            findShown(root, point.target, false, [](engine::Node* n) { return onScreen(worldCenter(n)); });
        if (!node) {
            // This second search, without the filter, serves the message: it tells a node that is
            // off screen from one that is not shown at all.
            engine::Node* offScreen = findVisibleNode(root, point.target);
            reason = offScreen ? "the node named \"" + point.target + "\" is off screen at " +
                                     pointText(worldCenter(offScreen))
                               : "no visible node named \"" + point.target + "\"";
            return false;
        }
        out = worldCenter(node);
        return true;
    }
    std::string armatureName = point.target.substr(0, colon);
    std::string boneName = point.target.substr(colon + 1);
    // The static cast holds because isNamed, asked for an armature, accepts only nodes whose
    // dynamic cast to Armature succeeded.
    auto* armature = static_cast<engine::Armature*>(findShown(root, armatureName, true));
    if (!armature) {
        reason = "no visible armature named \"" + armatureName + "\" (node or skeleton name)";
        return false;
    }
    engine::Bone* bone = armature->getBone(boneName);
    if (!bone) {
        reason = "armature \"" + armatureName + "\" has no bone \"" + boneName + "\"";
        return false;
    }
    // Only the first matching armature is tried; if its bone is missing or off screen, another of
    // the same name is not looked for.
    engine::Rect box = bone->getDisplayWorldBox();
    out = engine::Vec2(box.getMidX(), box.getMidY());
    if (!onScreen(out)) {
        reason = "bone \"" + boneName + "\" of armature \"" + armatureName + "\" is off screen at " +
                 pointText(out);
        return false;
    }
    return true;
}

engine::Node* topLayer(engine::Node* scene) {
    if (!scene) return nullptr;
    engine::Node* top = nullptr;
    const auto& children = scene->getChildren();
    for (auto it = children.rbegin(); it != children.rend() && !top; ++it)
        if ((*it)->isVisible() && dynamic_cast<engine::Layer*>(*it)) top = *it;
    // From here each pass of the loop goes one screen layer deeper until none is left. If the top
    // layer holds CFLayer A, and A holds a plain layer with CFLayer B inside, the answer is B.
    if (!top) return scene;
    while (engine::Node* over = lastScreenLayer(top)) top = over;
    return top;
}

std::string className(const engine::Node* node) {
    if (!node) return std::string();
    // Dereferencing makes typeid give the object's run-time class, not Node. The null check above
    // must come first, since typeid throws on a dereferenced null pointer.
    const char* mangled = typeid(*node).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    // __cxa_demangle allocates its result with malloc, so it is released with free, after name has
    // copied it. Freeing null on failure does nothing.
    std::free(demangled);
    return name;
}

}  // namespace desktop
