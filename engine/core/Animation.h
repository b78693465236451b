#pragma once
// Frame animation: a list of sprite frames shown one after another.

#include "engine/core/Action.h"
#include "engine/render/SpriteFrame.h"

#include <string>
#include <vector>

namespace engine {

/// The frames of an animation with the delay between them (seconds) and a loop count.
class Animation : public Ref {
  public:
    static Ptr<Animation> create(const std::vector<Ptr<SpriteFrame>>& frames, float delayPerUnit,
                                 unsigned loops = 1);
    /// Frames looked up by name in the sprite-frame cache; missing names are skipped (logged).
    static Ptr<Animation> createWithFrameNames(const std::vector<std::string>& names, float delayPerUnit,
                                               unsigned loops = 1);
    void addSpriteFrame(SpriteFrame* frame) { frames_.emplace_back(frame); }
    const std::vector<Ptr<SpriteFrame>>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    /// When true, the sprite shows its original frame again after the animation.
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
    bool getRestoreOriginalFrame() const { return restore_; }
    /// One loop's duration: frames × delay.
    float getDuration() const { return float(frames_.size()) * delay_; }

  protected:
    Animation() = default;

  private:
    std::vector<Ptr<SpriteFrame>> frames_;
    float delay_ = 0.1f;
    unsigned loops_ = 1;
    bool restore_ = false;
};

/// Plays an Animation on a Sprite target (other nodes are left alone). Frame k of a loop shows from
/// k × delay on; the duration is the loop's duration × loops; the last frame stays at the end unless
/// the animation restores the original frame.
class Animate : public ActionInterval {
  public:
    /// Null when `animation` is null.
    static Ptr<Animate> create(const Ptr<Animation>& animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void updateTime(double seconds) override;
    void stop() override;
    Ptr<Action> clone() const override;
    Animation* getAnimation() const { return animation_; }

  private:
    Ptr<Animation> animation_;
    Ptr<SpriteFrame> originalFrame_;
    int lastFrame_ = -1;
};

} // namespace engine
