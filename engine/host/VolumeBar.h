#pragma once
// The two master volumes, shown briefly over the game when they change.

#include "engine/core/Node.h"

namespace engine {

/// Two bars in the Director's overlay near the top of the frame: effects (orange) above music
/// (blue), each filled to its percentage. They vanish SHOW_SECONDS after the last change.
class VolumeBar {
  public:
    static constexpr float SHOW_SECONDS = 1.5f;
    VolumeBar() = default;
    ~VolumeBar();
    VolumeBar(const VolumeBar&) = delete;
    VolumeBar& operator=(const VolumeBar&) = delete;

    void show(int effectsPercent, int musicPercent);
    /// Counts the time down (real seconds) and hides the bars when it has run out.
    void update(float seconds);
    bool isShown() const { return root_ != nullptr; }
    /// Fill of each bar, 0 to 1 (for tests).
    float getEffectsFill() const { return effectsFill_; }
    float getMusicFill() const { return musicFill_; }

  private:
    void hide();
    void addBar(float y, float fill, const Color4B& colour);
    Ptr<Node> root_;
    float left_ = 0.0f;
    float effectsFill_ = 0.0f;
    float musicFill_ = 0.0f;
};

} // namespace engine
