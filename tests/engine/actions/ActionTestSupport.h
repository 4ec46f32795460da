#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTest.h"

namespace clinic {
namespace test {

// A node that reports its destruction.
class TrackedNode : public engine::Node {
public:
    static TrackedNode* make(bool* destroyed) {
        auto* n = engine::createWithInit<TrackedNode>();
        n->m_destroyed = destroyed;
        return n;
    }
    ~TrackedNode() override {
        if (m_destroyed) *m_destroyed = true;
    }

private:
    bool* m_destroyed = nullptr;
};

// A running scene with one node on it, for actions to run on.
class ActionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runEmptyScene();
        node = engine::Node::create();
        scene->addChild(node);
    }

    engine::Node* addNode() {
        engine::Node* n = engine::Node::create();
        scene->addChild(n);
        return n;
    }

    engine::Scene* scene = nullptr;
    engine::Node* node = nullptr;  // owned by the scene
};

}  // namespace test
}  // namespace clinic
