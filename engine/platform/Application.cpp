/*
 * Keeps a pointer to the application constructed last and hands its frame interval to the
 * director.
 */
#include "engine/platform/Application.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {
Application* s_instance = nullptr;
}

Application::Application() {
    if (s_instance) log("Application: a second instance replaces the first");
    s_instance = this;
}

Application::~Application() {
    // A replaced instance must not clear the pointer, which by then belongs to its successor.
    if (s_instance == this) s_instance = nullptr;
}

Application* Application::getInstance() { return s_instance; }

void Application::setAnimationInterval(double interval) { Director::getInstance()->setAnimationInterval(interval); }

}  // namespace engine
