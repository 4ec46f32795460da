#include "libs/runtimetool/tool_core/RuntimeFactory.h"

#include "engine/base/Ref.h"

RuntimeFactory::RuntimeFactory() : m_creators(10) {}

RuntimeFactory* RuntimeFactory::getInstance() {
    // Made on first use (also during static initialisation) and never destroyed, so every
    // registrar, whatever its file's initialisation order, finds it.
    static RuntimeFactory* instance = new RuntimeFactory();
    return instance;
}

void RuntimeFactory::registRuntime(const std::string& name, RuntimeCreator creator) {
    if (!creator) return;
    m_creators.emplace(name, creator);  // keeps an existing entry
}

engine::Ref* RuntimeFactory::getRuntimeByName(const std::string& name) const {
    auto it = m_creators.find(name);
    if (it == m_creators.end()) return nullptr;
    return it->second();
}

bool RuntimeFactory::isRegistered(const std::string& name) const {
    return m_creators.count(name) != 0;
}
