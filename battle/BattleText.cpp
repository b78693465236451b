#include "battle/BattleText.h"

#include "common/Enums.h"
#include "engine/render/GlyphWarmup.h"
#include "engine/storage/Settings.h"
#include "progress/StoredKeys.h"
#include "progress/TextManager.h"
#include "stage/StageManager.h"

#include <string>

namespace {

/// Every character the battle's texts use: the catalogue's, and the digits and signs that numbers and
/// the titles' suffixes (" 1/5") add.
std::string languageCharacters() {
    std::string characters = "0123456789 /";
    TextManager& texts = TextManager::getInstance();
    // The stored language is read once, not once per text.
    const int language = engine::Settings::getInstance().getInt(keys::DataLanguage);
    for (int id = 0; id < kTextCount; ++id) characters += texts.getText(id, language);
    return characters;
}

} // namespace

void BattleText::prepareGlyphs() {
    TextManager& texts = TextManager::getInstance();
    const std::string font = texts.getFont();
    const std::string characters = languageCharacters();
    // Titles first: they appear soonest after a battle starts.
    for (float size :
         {StageManager::kTitleTextSize, StageManager::kHintTextSize, StageManager::kWarningTextSize,
          kPanelHeadlineSize, kPanelTitleSize, kPanelInfoSize, kRateQuestionSize, kRateButtonSize})
        engine::GlyphWarmup::queue(font, size, characters);
    const std::string digits = "0123456789:";
    for (float size : {kCountdownSize, kEndlessStatusSize})
        engine::GlyphWarmup::queue(texts.getEnglishFont(), size, digits);
}
