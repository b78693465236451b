// Every text of the catalogue can be drawn: each character of each English text has a glyph
// in the English font, each character of each Korean text one in the Korean font.

#include "common/ResourceInventory.h"
#include "progress/TextManager.h"
#include "support/Utf8.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kPack = QF_ASSET_DIR;
constexpr int kTextCount = 112;
constexpr int kTextKorean = 12; // "한국어": always drawn with the Korean font, in either language

class FontGlyphTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }

    static TTF_Font* open(const char* name) {
        TTF_Font* font = TTF_OpenFont((kPack / name).c_str(), 24);
        EXPECT_NE(font, nullptr) << name << ": " << TTF_GetError();
        return font;
    }
    // Lists every character of text that font cannot draw.
    static std::string missing(TTF_Font* font, const std::string& text) {
        std::string out;
        for (uint32_t cp : codePoints(text)) {
            if (cp == '\n') continue;
            if (cp == 0xfffd || !TTF_GlyphIsProvided32(font, cp)) out += " U+" + std::to_string(cp);
        }
        return out;
    }
};

TEST_F(FontGlyphTest, EnglishTextsAndHudDigitsHaveGlyphsInTheEnglishFont) {
    TTF_Font* font = open(resources::kEnglishFont);
    ASSERT_NE(font, nullptr);
    for (int id = 0; id < kTextCount; ++id) {
        if (id == kTextKorean) continue;
        const std::string text = TextManager::getInstance().getText(id, 0);
        EXPECT_EQ(missing(font, text), "") << "text " << id << " \"" << text << "\"";
    }
    EXPECT_EQ(missing(font, "0123456789:/x+ "), "") << "HUD counters";
    TTF_CloseFont(font);
}

TEST_F(FontGlyphTest, KoreanTextsHaveGlyphsInTheKoreanFont) {
    TTF_Font* font = open(resources::kKoreanFont);
    ASSERT_NE(font, nullptr);
    for (int id = 0; id < kTextCount; ++id) {
        const std::string text = TextManager::getInstance().getText(id, 1);
        EXPECT_EQ(missing(font, text), "") << "text " << id << " \"" << text << "\"";
    }
    EXPECT_EQ(missing(font, TextManager::getInstance().getText(kTextKorean, 0)), "");
    TTF_CloseFont(font);
}

TEST(FontGlyphCatalogue, EveryIdHasTextInBothLanguages) {
    // Guards the glyph tests above against checking empty strings.
    for (int id = 0; id < kTextCount; ++id) {
        EXPECT_FALSE(TextManager::getInstance().getText(id, 0).empty()) << id;
        EXPECT_FALSE(TextManager::getInstance().getText(id, 1).empty()) << id;
    }
}

} // namespace
