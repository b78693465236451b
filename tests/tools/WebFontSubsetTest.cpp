// The web build's fonts are cut to the game's characters: each still draws every text the game can
// show in its language (the catalogue, the overlay words, the formatted numbers, names and paths in
// printable ASCII), and the cut really dropped the rest.

#include "common/Enums.h"
#include "common/ResourceInventory.h"
#include "platform/OverlayText.h"
#include "progress/TextManager.h"
#include "support/Utf8.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kCutFonts = QF_WEB_FONT_DIR;
const std::filesystem::path kPack = QF_ASSET_DIR;

// Every text the game can show in `language`'s font. "한국어" names the Korean choice on the language
// page in either language, always in the Korean font.
std::vector<std::string> textsIn(int language) {
    std::vector<std::string> texts;
    for (int id = 0; id < kTextCount; ++id) {
        if (id != TEXT_KOREAN || language == LANG_KOREAN)
            texts.push_back(TextManager::getInstance().getText(id, language));
    }
    for (int word = 0; word < OVERLAY_WORD_COUNT; ++word)
        texts.push_back(OverlayText::get(_overlayword(word), language));
    std::string ascii;
    for (char c = 0x20; c < 0x7f; ++c) ascii += c;
    texts.push_back(ascii);
    return texts;
}

struct CutFont {
    const char* file;
    int language;
    friend void PrintTo(const CutFont& cut, std::ostream* out) { *out << cut.file; }
};
constexpr CutFont kCutFontCases[] = {
    {resources::kEnglishFont, LANG_ENGLISH},
    {resources::kKoreanFont, LANG_KOREAN},
};

class WebFontSubsetTest : public ::testing::TestWithParam<CutFont> {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }
};

TEST_P(WebFontSubsetTest, DrawsEveryTextOfItsLanguage) {
    const CutFont& cut = GetParam();
    TTF_Font* font = TTF_OpenFont((kCutFonts / cut.file).c_str(), 24);
    ASSERT_NE(font, nullptr) << cut.file << ": " << TTF_GetError();
    for (const std::string& text : textsIn(cut.language)) {
        std::string missing;
        for (uint32_t cp : codePoints(text)) {
            if (cp == '\n') continue;
            if (cp == 0xfffd || !TTF_GlyphIsProvided32(font, cp)) missing += " U+" + std::to_string(cp);
        }
        EXPECT_EQ(missing, "") << cut.file << " cannot draw \"" << text << "\"";
    }
    TTF_CloseFont(font);
}

TEST_P(WebFontSubsetTest, DropsTheGlyphsTheGameNeverShows) {
    const CutFont& cut = GetParam();
    auto cutSize = std::filesystem::file_size(kCutFonts / cut.file);
    auto fullSize = std::filesystem::file_size(kPack / cut.file);
    EXPECT_LT(cutSize * 2, fullSize) << cut.file << ": " << cutSize << " of " << fullSize << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Fonts, WebFontSubsetTest, ::testing::ValuesIn(kCutFontCases), [](const auto& info) {
    return std::string(info.param.language ? "Korean" : "English");
});

} // namespace
