/*
 * Constructing a registrar enters its creator into the factory at once.
 */
#include "libs/runtimetool/tool_core/CreateDynamic.h"

CreateDynamic::CreateDynamic(const std::string& name, RuntimeCreator creator) {
    RuntimeFactory::getInstance()->registRuntime(name, creator);
}
