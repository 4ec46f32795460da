/*
 * Supplies the defaults of an action that is done at once and ignores time and progress.
 */
#include "engine/actions/Action.h"

namespace engine {

bool Action::isDone() const {
    return true;
}

void Action::startWithTarget(Node* target) {
    m_originalTarget = target;
    m_target = target;
}

void Action::stop() {
    m_target = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

}  // namespace engine
