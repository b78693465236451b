/*
 * Builds a picture's frame from a texture and pixel rectangle, yielding null without a texture and
 * settling the original size once, here.
 */
#include "engine/render/SpriteFrame.h"

namespace engine {

Ptr<SpriteFrame> SpriteFrame::create(Texture* texture, const Rect& rectInPixels, bool rotated,
                                     const Vec2& offset, const Size& originalSize) {
    if (!texture) return nullptr;
    Ptr<SpriteFrame> frame(new SpriteFrame());
    frame->texture_ = Ptr<Texture>(texture);
    frame->rect_ = rectInPixels;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    // One side at zero or below discards the whole size: a 40 x 30 rectangle given 0 x 50 reports
    // 40 x 30.
    bool untrimmed = originalSize.width <= 0.0f || originalSize.height <= 0.0f;
    frame->originalSize_ = untrimmed ? rectInPixels.size : originalSize;
    return frame;
}

} // namespace engine
