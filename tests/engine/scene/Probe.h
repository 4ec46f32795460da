#pragma once

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace clinic {
namespace test {

// Shared record of life-cycle calls and draws, as "<event>:<name>".
struct Journal {
    std::vector<std::string> events;
    void add(const std::string& event, const std::string& name) { events.push_back(event + ":" + name); }
    // Only the events of one kind, as the names in order.
    std::vector<std::string> names(const std::string& event) const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.compare(0, event.size() + 1, event + ":") == 0) out.push_back(e.substr(event.size() + 1));
        return out;
    }
};

// A node (or scene) that writes its life-cycle calls and draws into a journal.
template <typename Base>
class ProbeOf : public Base {
public:
    static ProbeOf* make(Journal* journal, const std::string& name) {
        auto* p = new ProbeOf();
        if (!p->init()) {
            delete p;
            return nullptr;
        }
        p->autorelease();
        p->m_journal = journal;
        p->setName(name);
        return p;
    }
    void onEnter() override {
        // Whether the parent was already running when this node entered.
        m_parentRunningAtEnter = this->getParent() && this->getParent()->isRunning();
        Base::onEnter();
        m_journal->add("enter", this->getName());
    }
    void onExit() override {
        Base::onExit();
        m_journal->add("exit", this->getName());
    }
    void onEnterTransitionDidFinish() override {
        Base::onEnterTransitionDidFinish();
        m_journal->add("finish", this->getName());
    }
    void onExitTransitionDidStart() override {
        Base::onExitTransitionDidStart();
        m_journal->add("exitStart", this->getName());
    }
    void cleanup() override {
        Base::cleanup();
        m_journal->add("cleanup", this->getName());
    }
    void draw(engine::Canvas* canvas, const engine::AffineTransform& t) override {
        Base::draw(canvas, t);
        m_journal->add("draw", this->getName());
    }
    ~ProbeOf() override {
        if (m_journal) m_journal->add("delete", this->getName());
    }
    bool m_parentRunningAtEnter = false;

private:
    Journal* m_journal = nullptr;
};

using Probe = ProbeOf<engine::Node>;
using ProbeScene = ProbeOf<engine::Scene>;

}  // namespace test
}  // namespace clinic
