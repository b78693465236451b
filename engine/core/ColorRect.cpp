/*
 * Draws a node as two untextured triangles covering its content size. Colour and opacity are taken
 * from the draw context, and the corners go through its transform before they reach the renderer.
 */
#include "engine/core/ColorRect.h"

#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Indexes the corners in draw(): 1 lies along x from 0, 2 along y, 3 opposite. Both triangles
// share the diagonal 1–2 and have the same winding.
constexpr int QUAD_INDICES[6] = {0, 1, 2, 1, 3, 2};
}

Ptr<ColorRect> ColorRect::create(const Color4B& color, float width, float height) {
    Ptr<ColorRect> rect(new ColorRect());
    rect->init();
    rect->setAnchorPoint({0.0f, 0.0f});
    rect->setContentSize({width, height});
    rect->setColor({color.r, color.g, color.b});
    rect->setOpacity(color.a);
    return rect;
}

void ColorRect::draw(const DrawContext& context) {
    if (!context.renderer) return;
    const Size& size = getContentSize();
    const AffineTransform& t = context.transform;
    Color4B color{context.color.r, context.color.g, context.color.b, context.opacity};
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = t.apply(corners[i]);
        vertices[i] = {p.x, p.y, color, 0.0f, 0.0f};
    }
    context.renderer->drawTriangles(nullptr, vertices, 4, QUAD_INDICES, 6, BlendMode::Normal);
}

} // namespace engine
