#pragma once
// A named rectangle of a texture: one picture of an atlas.

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Texture.h"

namespace engine {

/// A rectangle of a texture in texture pixels (origin top left), possibly rotated 90° in the atlas,
/// with the offset and original size of the trimmed picture.
class SpriteFrame : public Ref {
  public:
    static Ptr<SpriteFrame> create(Texture* texture, const Rect& rectInPixels, bool rotated = false,
                                   const Vec2& offset = {}, const Size& originalSize = {});
    Texture* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    /// Untrimmed size of the picture; the content size of a sprite made from it.
    const Size& getOriginalSize() const { return originalSize_; }

  protected:
    SpriteFrame() = default;

  private:
    Ptr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

} // namespace engine
