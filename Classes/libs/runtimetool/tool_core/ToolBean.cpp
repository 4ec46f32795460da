/*
 * Creates the tool data object through the shared create-and-init helper.
 */
#include "libs/runtimetool/tool_core/ToolBean.h"

ToolBean* ToolBean::create() {
    return engine::createWithInit<ToolBean>();
}
