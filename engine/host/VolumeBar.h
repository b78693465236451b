#pragma once
// The two master volumes, shown briefly over the game when they change.

#include "engine/core/Node.h"

#include <string>
#include <vector>

namespace engine {

/// Two rows in the Director's overlay near the top of the frame: effects (a speaker, orange) above
/// music (a pair of notes, blue), each a bar filled to its percentage and the percentage written
/// beside it (in the font given, when there is one). They vanish SHOW_SECONDS after the last change.
class VolumeBar {
  public:
    static constexpr float SHOW_SECONDS = 1.5f;
    VolumeBar() = default;
    ~VolumeBar();
    VolumeBar(const VolumeBar&) = delete;
    VolumeBar& operator=(const VolumeBar&) = delete;

    /// The font of the percentages (a file of the game's pack); none writes no numbers.
    void setFont(const std::string& font) { font_ = font; }
    void show(int effectsPercent, int musicPercent);
    /// Counts the time down (real seconds) and hides the bars when it has run out.
    void update(float seconds);
    bool isShown() const { return root_ != nullptr; }
    /// Fill of each bar, 0 to 1 (for tests).
    float getEffectsFill() const { return effectsFill_; }
    float getMusicFill() const { return musicFill_; }
    /// The percentages written, effects first ("80%").
    const std::vector<std::string>& getTexts() const { return texts_; }

  private:
    void hide();
    void addRow(float y, float fill, const Color4B& colour, const char* const* icon);
    Ptr<Node> root_;
    std::string font_;
    std::vector<std::string> texts_;
    float left_ = 0.0f;
    float effectsFill_ = 0.0f;
    float musicFill_ = 0.0f;
};

} // namespace engine
