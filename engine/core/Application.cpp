/*
 * The last Application constructed becomes the instance, and the pointer is cleared when that same
 * object is destroyed.
 */
#include "engine/core/Application.h"

namespace engine {

namespace {
Application* instance = nullptr;
} // namespace

Application::Application() {
    instance = this;
}

Application::~Application() {
    if (instance == this) instance = nullptr;
}

Application* Application::getInstance() {
    return instance;
}

} // namespace engine
