#pragma once
// The desktop's answer to a share: a short notice of where the screenshot was kept.

#include "engine/core/Node.h"

#include <string>

/// "Saved" and the screenshot's path near the bottom of the running scene; it stays kShowSeconds,
/// fades over kFadeSeconds and removes itself. It takes no input. The same panel carries the notice
/// that progress cannot be kept, with its reason, for longer.
class SavedNotice : public engine::Node {
  public:
    /// Tag of the notice in the running scene.
    static constexpr int kTag = 0x51D2;
    /// Seconds the notice stays fully visible.
    static constexpr float kShowSeconds = 1.5f;
    /// Seconds it takes to fade out.
    static constexpr float kFadeSeconds = 0.5f;

    /// Seconds the notice that progress is not kept stays.
    static constexpr float kProblemSeconds = 8.0f;

    /// Builds the notice: a title over a wrapped detail line; never null.
    static engine::Ptr<SavedNotice> create(const std::string& title, const std::string& detail);
    /// Shows "Saved" and the file's path over the running scene, replacing a notice still shown;
    /// null without a scene.
    static SavedNotice* show(const std::string& imagePath);
    /// Shows that progress will not be kept, and why, for kProblemSeconds; null without a scene.
    static SavedNotice* showNotKept(const std::string& reason);
    /// Shows that saved data was found damaged and what was restored (`detail`, in the stored
    /// language), for kProblemSeconds; null without a scene.
    static SavedNotice* showDamaged(const std::string& detail);

  protected:
    SavedNotice() = default;

  private:
    static SavedNotice* show(const std::string& title, const std::string& detail, float seconds,
                             const std::string& detailFont = "");
    void build(const std::string& title, const std::string& detail, const std::string& detailFont);
};
