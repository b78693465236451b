#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Ptr<Scene> Scene::create() {
    Ptr<Scene> scene(new Scene());
    scene->init();
    return scene;
}

Scene::Scene() {
    setContentSize(Director::getInstance().getVisibleSize());
}

// Children go first, while the world their bodies may still point at exists.
Scene::~Scene() {
    removeAllChildren(true);
}

} // namespace engine
