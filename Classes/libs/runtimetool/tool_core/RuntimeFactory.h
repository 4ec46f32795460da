#pragma once

#include <string>
#include <unordered_map>

namespace engine {
class Ref;
}

// Makes a new object of one registered class: autoreleased, or null when its init failed.
using RuntimeCreator = engine::Ref* (*)();

// Name-to-class registry of the tool runtime. Every effect and logic class registers its
// class name while the library loads (see CreateDynamic), so a tools CSV cell can name it.
// The instance is made on first use and lives for the whole process.
class RuntimeFactory {
public:
    static RuntimeFactory* getInstance();

    // The first creator registered under a name stays; a second registration changes nothing.
    void registRuntime(const std::string& name, RuntimeCreator creator);
    // A new object on every call (autoreleased), or null for an unknown name or a failed init.
    // Callers check the kind they need with dynamic_cast: any name may be asked for anywhere.
    engine::Ref* getRuntimeByName(const std::string& name) const;
    bool isRegistered(const std::string& name) const;

private:
    RuntimeFactory();
    std::unordered_map<std::string, RuntimeCreator> m_creators;
};
