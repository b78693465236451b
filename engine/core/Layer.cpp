/*
 * Builds a node whose size is read from the Director once, in init(), and not updated here
 * afterwards.
 */
#include "engine/core/Layer.h"

#include "engine/core/Director.h"

namespace engine {

Ptr<Layer> Layer::create() {
    Ptr<Layer> layer(new Layer());
    if (!layer->init()) return nullptr;
    return layer;
}

bool Layer::init() {
    setAnchorPoint({0.0f, 0.0f});
    setContentSize(Director::getInstance().getVisibleSize());
    return true;
}

} // namespace engine
