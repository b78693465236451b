/*
 * Builds sprites from frames, textures or names and draws them as one textured quad. Every source
 * ends up as a sprite frame: a plain texture is wrapped in a frame covering its full content size,
 * so drawing has a single path. Setting a frame also sets the node's content size, and drawing
 * turns the frame's rectangle, trim offset and flips into four corners with matching texture
 * coordinates.
 */
#include "engine/core/Sprite.h"

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <utility>

namespace engine {

namespace {

// Corners are numbered as in QuadUV; the two triangles share the edge from bottom right to top
// left and wind the same way.
constexpr int QUAD_INDICES[6] = {0, 1, 2, 1, 3, 2};

/// Texture coordinates of the quad's corners: bottom left, bottom right, top left, top right.
struct QuadUV {
    float u[4];
    float v[4];
};

// Texture rows run top to bottom, so v grows downwards. A rotated frame is stored turned 90°
// clockwise in the atlas: its width runs down the texture and its height across.
QuadUV frameUV(const SpriteFrame& frame, bool flipX, bool flipY) {
    const Texture* texture = frame.getTexture();
    const float tw = float(texture->getPixelsWide());
    const float th = float(texture->getPixelsHigh());
    const Rect& r = frame.getRect();
    QuadUV q;
    // On a 128 by 128 texture, a 64 by 32 frame at (32, 0) spans u 0.25 to 0.75 and v 0 to 0.25
    // when upright. Rotated, the sides trade places, giving u 0.25 to 0.5 and v 0 to 0.5.
    if (frame.isRotated()) {
        float left = r.origin.x / tw, right = (r.origin.x + r.size.height) / tw;
        float top = r.origin.y / th, bottom = (r.origin.y + r.size.width) / th;
        // The picture's width runs along v here, so a horizontal flip swaps top and bottom, and a
        // vertical one swaps left and right.
        if (flipX) std::swap(top, bottom);
        if (flipY) std::swap(left, right);
        q = {{left, left, right, right}, {top, bottom, top, bottom}};
    } else {
        float left = r.origin.x / tw, right = (r.origin.x + r.size.width) / tw;
        float top = r.origin.y / th, bottom = (r.origin.y + r.size.height) / th;
        if (flipX) std::swap(left, right);
        if (flipY) std::swap(top, bottom);
        q = {{left, right, left, right}, {bottom, bottom, top, top}};
    }
    return q;
}

} // namespace

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

Ptr<Sprite> Sprite::create() {
    Ptr<Sprite> sprite(new Sprite());
    sprite->init();
    return sprite;
}

Ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
    Ptr<Sprite> sprite(new Sprite());
    // If either step fails the result is null, so callers never receive a half-initialised sprite.
    return sprite->init() && sprite->initWithSpriteFrameName(frameName) ? sprite : nullptr;
}

Ptr<Sprite> Sprite::create(const std::string& fileName) {
    Ptr<Sprite> sprite(new Sprite());
    return sprite->init() && sprite->initWithFile(fileName) ? sprite : nullptr;
}

Ptr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Ptr<Sprite> sprite(new Sprite());
    return sprite->init() && sprite->initWithSpriteFrame(frame) ? sprite : nullptr;
}

Ptr<Sprite> Sprite::createWithTexture(Texture* texture) {
    Ptr<Sprite> sprite(new Sprite());
    return sprite->init() && sprite->initWithTexture(texture) ? sprite : nullptr;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    // The cache is asked with hasFrame first because a failed lookup logs, and a name that turns
    // out to be an image file should not be reported as missing.
    if (frames.hasFrame(frameName)) return initWithSpriteFrame(frames.getSpriteFrameByName(frameName));
    if (Resources::exists(frameName)) return initWithTexture(TextureCache::getInstance().addImage(frameName));
    frames.getSpriteFrameByName(frameName); // logs the miss once
    return false;
}

bool Sprite::initWithFile(const std::string& fileName) {
    // The file wins here when a frame has the same name, the reverse of the order used for frame
    // names.
    if (Resources::exists(fileName)) return initWithTexture(TextureCache::getInstance().addImage(fileName));
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    if (frames.hasFrame(fileName)) return initWithSpriteFrame(frames.getSpriteFrameByName(fileName));
    frames.getSpriteFrameByName(fileName); // logs the miss once
    return false;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!texture) return false;
    setTexture(texture);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Null leaves the current picture in place; clearing it is done by setting a null texture.
    if (!frame) return;
    frame_ = Ptr<SpriteFrame>(frame);
    // Uses the untrimmed size, so trimming a picture in the atlas does not change the node's size.
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName));
}

Texture* Sprite::getTexture() const {
    return frame_ ? frame_->getTexture() : nullptr;
}

void Sprite::setTexture(Texture* texture) {
    if (!texture) {
        frame_.reset();
        setContentSize({});
        return;
    }
    Size size = texture->getContentSize();
    setSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, size.width, size.height)));
}

void Sprite::draw(const DrawContext& context) {
    if (!context.renderer || !frame_ || !frame_->getTexture()) return;
    const SpriteFrame& frame = *frame_;
    const Size& quad = frame.getRect().size;
    const Size& original = frame.getOriginalSize();
    // A trimmed picture sits inside its original box, shifted by the frame's offset (y up).
    float x0 = (original.width - quad.width) * 0.5f + frame.getOffset().x;
    float y0 = (original.height - quad.height) * 0.5f + frame.getOffset().y;
    // Flipping mirrors the quad within the original box, not just its texels. With original width
    // 100, quad width 60 and offset 5, x0 is 25, and flipped it is 100 - 25 - 60 = 15.
    if (flippedX_) x0 = original.width - x0 - quad.width;
    if (flippedY_) y0 = original.height - y0 - quad.height;
    const Vec2 corners[4] = {
        {x0, y0}, {x0 + quad.width, y0}, {x0, y0 + quad.height}, {x0 + quad.width, y0 + quad.height}};
    // The corners keep their left-to-right and bottom-to-top order when flipped; the mirrored
    // image comes from the texture coordinates alone.
    QuadUV uv = frameUV(frame, flippedX_, flippedY_);
    // The tint's own alpha is not used; the context's opacity takes its place.
    Color4B color{context.color.r, context.color.g, context.color.b, context.opacity};
    Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = context.transform.apply(corners[i]);
        vertices[i] = {p.x, p.y, color, uv.u[i], uv.v[i]};
    }
    context.renderer->drawTriangles(frame.getTexture(), vertices, 4, QUAD_INDICES, 6, blend_);
}

} // namespace engine
