/*
 * Keeps a pointer to the most recently constructed application for getInstance; the shell and
 * debug view factories return null unless overridden.
 */
#include "engine/host/Application.h"

#include "engine/host/DebugView.h"
#include "engine/host/HostShell.h"

namespace engine {

namespace {
Application* instance = nullptr;
} // namespace

Application::Application() {
    instance = this;
}

Application::~Application() {
    // An older application destroyed late must not clear a newer one's registration.
    if (instance == this) instance = nullptr;
}

Application* Application::getInstance() {
    return instance;
}

std::unique_ptr<HostShell> Application::createHostShell() {
    return nullptr;
}

std::unique_ptr<DebugView> Application::createDebugView() {
    return nullptr;
}

} // namespace engine
