#pragma once
// The font sizes of the battle's texts, and their glyphs prepared before a battle needs them.

/// Font sizes of every text the battle draws, in one place, so the glyphs the battle will need can be
/// rasterised ahead of it (a title or an end-of-run panel then appears without rasterising anything).
class BattleText {
  public:
    /// Language font: the end panels' big line, their titles and buttons, their coin line.
    static constexpr float kPanelHeadlineSize = 65.0f;
    static constexpr float kPanelTitleSize = 35.0f;
    static constexpr float kPanelInfoSize = 25.0f;
    /// Language font: the rate prompt's question and its buttons.
    static constexpr float kRateQuestionSize = 55.0f;
    static constexpr float kRateButtonSize = 30.0f;
    /// English font: the special weapon's countdown, and infinity's time and score.
    static constexpr float kCountdownSize = 55.0f;
    static constexpr float kEndlessStatusSize = 40.0f;

    /// Queues the glyphs of every battle text size (engine::GlyphWarmup): the characters of the stored
    /// language's catalogue and of numbers in the language font, and the HUD's digits in the English
    /// font.
    static void prepareGlyphs();
};
