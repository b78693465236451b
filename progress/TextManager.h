#pragma once
// The catalogue of every text the player sees, in English and Korean.

#include <string>

/// Stateless text catalogue. The language is read from "DataLanguage" in the settings store at every
/// call: 1 selects Korean, anything else (or a missing key) English.
class TextManager {
  public:
    /// The single instance.
    static TextManager& getInstance();

    /// Text of a _enumText id in the stored language; "" for ids outside 0-111.
    std::string getText(int id) const;
    /// Text of a _enumText id in the given _langoption (1 Korean, anything else English).
    std::string getText(int id, int language) const;
    /// Font file for catalogue text in the stored language: "hanna.ttf" for Korean, else "04b.ttf".
    std::string getFont() const;
    /// "04b.ttf" whatever the language; the HUD's digits use it.
    std::string getEnglishFont() const;
    /// "hanna.ttf" whatever the language; the Korean row of the language page uses it.
    std::string getKoreanFont() const;

  private:
    TextManager() = default;
    static bool storedLanguageIsKorean();
};
