#include "tests/game/libs/runtimetool/tool_core/ToolTestSupport.h"

// The recording classes join the registry while the test program loads, like the game's classes.
namespace tool_test {
namespace {
CreateDynamic* const registrations[] = {
    new CreateDynamic("TestDefault", &RecordingEffect<0>::createRuntime),
    new CreateDynamic("TestBefore", &RecordingEffect<1>::createRuntime),
    new CreateDynamic("TestUsing", &RecordingEffect<2>::createRuntime),
    new CreateDynamic("TestAfter", &RecordingEffect<3>::createRuntime),
    new CreateDynamic("TestClick", &RecordingEffect<4>::createRuntime),
    new CreateDynamic("TestLogic", &RecordingLogic::createRuntime),
};
}  // namespace
}  // namespace tool_test
