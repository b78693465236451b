#pragma once
// The desktop's answer to a share: a short notice of where the screenshot was kept.

#include "engine/core/Node.h"

#include <string>

/// "Saved" and the screenshot's path near the bottom of the running scene; it stays kShowSeconds,
/// fades over kFadeSeconds and removes itself. It takes no input.
class SavedNotice : public engine::Node {
  public:
    /// Tag of the notice in the running scene.
    static constexpr int kTag = 0x51D2;
    /// Seconds the notice stays fully visible.
    static constexpr float kShowSeconds = 1.5f;
    /// Seconds it takes to fade out.
    static constexpr float kFadeSeconds = 0.5f;

    /// Builds the notice for a saved file; never null.
    static engine::Ptr<SavedNotice> create(const std::string& imagePath);
    /// Shows the notice over the running scene, replacing one still shown; null without a scene.
    static SavedNotice* show(const std::string& imagePath);

  protected:
    SavedNotice() = default;

  private:
    void build(const std::string& imagePath);
};
