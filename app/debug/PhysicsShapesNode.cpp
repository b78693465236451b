/*
 * Asks the running scene's physics world for its shape outlines on each draw and strokes them in
 * colours chosen by category. Points go through the node's transform into output pixels, and a
 * single pen gathers them all for one draw at the end.
 */
#include "app/debug/PhysicsShapesNode.h"

#include "app/debug/DebugPen.h"
#include "common/Enums.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>

using namespace engine;

namespace {

constexpr float kLineWidth = 2.0f;
constexpr Color4B kSensor{255, 230, 40, 255};
constexpr Color4B kShip{60, 255, 90, 255};
constexpr Color4B kEnemy{255, 70, 70, 255};
constexpr Color4B kOrb{255, 255, 255, 255};
constexpr Color4B kOther{240, 80, 240, 255};

// The first match wins: a sensor is yellow whatever its category, and a shape with several
// category bits takes the colour tested first.
Color4B colourOf(const PhysicsShapeOutline& shape) {
    if (shape.sensor) return kSensor;
    if (shape.category & CATEGORY_PLAYER) return kShip;
    if (shape.category & CATEGORY_ENEMY) return kEnemy;
    if (shape.category & CATEGORY_ORB) return kOrb;
    return kOther;
}

} // namespace

Ptr<PhysicsShapesNode> PhysicsShapesNode::create() {
    Ptr<PhysicsShapesNode> node(new PhysicsShapesNode());
    node->init();
    return node;
}

void PhysicsShapesNode::draw(const DrawContext& context) {
    // Reset before the early return, so the count is 0 when there is no scene or world.
    drawn_ = 0;
    Scene* scene = Director::getInstance().getRunningScene();
    PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr;
    if (!world) return;
    const AffineTransform& t = context.transform;
    Vec2 origin = t.apply({0, 0});
    Vec2 unit = t.apply({1, 0}) - origin;
    // A radius is a length, not a point, so it needs the scale alone. Subtracting the origin
    // removes the translation: at scale 2 the unit vector measures 2 and a radius of 10 becomes 20
    // pixels. This presumes equal scaling on both axes.
    float pixelsPerUnit = std::sqrt(unit.x * unit.x + unit.y * unit.y);
    DebugPen pen;
    for (const PhysicsShapeOutline& shape : world->getShapeOutlines()) {
        Color4B colour = colourOf(shape);
        if (shape.circle) {
            pen.circle(t.apply(shape.centre), shape.radius * pixelsPerUnit, kLineWidth, colour);
        } else {
            // The modulo joins the last corner back to the first and closes the outline.
            for (size_t i = 0; i < shape.box.size(); ++i)
                pen.line(t.apply(shape.box[i]), t.apply(shape.box[(i + 1) % shape.box.size()]), kLineWidth,
                         colour);
        }
        ++drawn_;
    }
    pen.drawInto(context.renderer);
}
