#include "engine/host/HostShell.h"

#include "engine/core/Application.h"

namespace engine {

// Defined beside the shell, not in core: the scene layer knows the shell only by name.
std::unique_ptr<HostShell> Application::createHostShell() {
    return nullptr;
}

} // namespace engine
