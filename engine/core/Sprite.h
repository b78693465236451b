#pragma once
// A node that draws a textured rectangle.

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"

#include <string>

namespace engine {

/// A picture on screen, from a sprite frame or an image file. Its content size is the picture's size.
class Sprite : public Node {
  public:
    /// An empty sprite (no picture; content size 0).
    static Ptr<Sprite> create();
    /// From a frame of the sprite-frame cache; falls back to an image file of that name. Null if neither.
    static Ptr<Sprite> createWithSpriteFrameName(const std::string& frameName);
    /// From an image file; falls back to a sprite frame of that name. Null if neither.
    static Ptr<Sprite> create(const std::string& fileName);
    static Ptr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    static Ptr<Sprite> createWithTexture(Texture* texture);
    static Ptr<Sprite> createWithTexture(const Ptr<Texture>& texture) {
        return createWithTexture(texture.get());
    }

    bool initWithSpriteFrameName(const std::string& frameName);
    bool initWithFile(const std::string& fileName);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithTexture(Texture* texture);

    /// Shows another frame (the content size follows the frame).
    void setSpriteFrame(SpriteFrame* frame);
    template <class U> void setSpriteFrame(const Ptr<U>& frame) { setSpriteFrame(frame.get()); }
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return frame_; }
    Texture* getTexture() const;
    void setTexture(Texture* texture);

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void draw(const DrawContext& context) override;

  protected:
    Sprite();

  private:
    Ptr<SpriteFrame> frame_;
    BlendMode blend_ = BlendMode::Normal;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

} // namespace engine
