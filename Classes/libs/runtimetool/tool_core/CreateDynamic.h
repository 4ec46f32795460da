#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "libs/runtimetool/tool_core/RuntimeFactory.h"

// A registrar: constructing one registers a name and a creator with RuntimeFactory. Each
// registrable class keeps one in a static pointer (never freed) that its source file sets
// during static initialisation, so registration is complete once the library has loaded.
class CreateDynamic {
public:
    CreateDynamic(const std::string& name, RuntimeCreator creator);
};

// In the class body: the static creator and the registrar, <Class>gd.
#define RUNTIME_DECLARE(ClassName)       \
public:                                  \
    static engine::Ref* createRuntime(); \
    static CreateDynamic* ClassName##gd;

// In the class's source file: registers the class under its own name while the library loads.
// The class needs a public default constructor and a virtual `bool init()`.
#define RUNTIME_IMPLEMENT(ClassName)                \
    engine::Ref* ClassName::createRuntime() {       \
        return engine::createWithInit<ClassName>(); \
    }                                               \
    CreateDynamic* ClassName::ClassName##gd = new CreateDynamic(#ClassName, &ClassName::createRuntime);
