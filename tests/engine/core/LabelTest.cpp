/*
 * Checks how labels measure, wrap, colour and shadow their text, using real fonts. The first tests
 * change one property of a label and compare its content size or composed pixels, which are read
 * as four RGBA bytes each. The last test renders the same texts whole with SDL_ttf and compares
 * that coverage with the label's own glyph layout. The fixture skips its tests where the system
 * font is missing, including the cases that use fonts from the asset directory.
 */
#include "engine/core/EngineTestSupport.h"

#include "engine/core/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace engine;

namespace {

// Lives as long as the program, so the layout table may keep its c_str(). The leading slash makes
// fontPath() take it as a full path.
const std::string FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class LabelTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A skip inside SetUp() keeps the test body from running, while TearDown() still follows,
        // so the base setup above is always undone.
        if (!std::filesystem::exists(FONT)) GTEST_SKIP() << "no DejaVu Sans on this machine";
    }
};

} // namespace

// Sizes are compared with loose bounds, which leave room for small differences in font metrics.
TEST_F(LabelTest, ContentSizeIsTheRenderedTextAndGrowsWithIt) {
    Ptr<Label> label = Label::createWithTTF("Hi", FONT, 24);
    ASSERT_TRUE(label);
    Size shortSize = label->getContentSize();
    EXPECT_GT(shortSize.width, 10);
    EXPECT_GE(shortSize.height, 24);
    EXPECT_LT(shortSize.height, 40);

    label->setString("Hello, wide world");
    EXPECT_GT(label->getContentSize().width, shortSize.width * 3);
    // The height of a single line comes from the font, not from the letters in it, so longer text
    // leaves it equal.
    EXPECT_EQ(label->getContentSize().height, shortSize.height);

    label->setFontSize(48);
    // Twice the font size should give about twice the height; the factor 1.7 leaves slack for
    // rounding.
    EXPECT_GT(label->getContentSize().height, shortSize.height * 1.7f);

    label->setString("");
    // Empty text has no height either, not that of one blank line.
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
}

TEST_F(LabelTest, WrapsAtTheMaximumLineWidthAndAtNewlines) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    Ptr<Label> oneLine = Label::createWithTTF(text, FONT, 20);
    Ptr<Label> wrapped = Label::createWithTTF(text, FONT, 20, 120, TextAlignment::Center);
    ASSERT_TRUE(oneLine && wrapped);
    EXPECT_GT(oneLine->getContentSize().width, 120);
    EXPECT_LE(wrapped->getContentSize().width, 120);
    // Three times the single-line height means that the text broke into at least three lines.
    EXPECT_GE(wrapped->getContentSize().height, oneLine->getContentSize().height * 3);

    // No maximum width is given here, so only the newline can break the text.
    Ptr<Label> twoLines = Label::createWithTTF("one\ntwo", FONT, 20);
    EXPECT_GE(twoLines->getContentSize().height, oneLine->getContentSize().height * 2);
    // A newline has no picture of its own but must not count as a missing glyph.
    EXPECT_EQ(Label::countMissingGlyphs(FONT, "one\ntwo"), 0);
}

TEST_F(LabelTest, ShadowSitsUnderTheTextAndColourIsApplied) {
    Ptr<Label> label = Label::createWithTTF("I", FONT, 30);
    ASSERT_TRUE(label);
    Size plain = label->getContentSize();
    label->setTextColor({255, 0, 0, 255});
    std::vector<uint8_t> pixels = label->composePixels();
    bool anyRed = false;
    // Alpha above 200 leaves out the soft edges, so a match is a nearly solid pixel in the text
    // colour.
    for (size_t i = 0; i < pixels.size(); i += 4)
        anyRed |= pixels[i + 3] > 200 && pixels[i] == 255 && pixels[i + 1] == 0;
    EXPECT_TRUE(anyRed);

    label->enableShadow({0, 0, 255, 255}, {3, -2});
    // The y offset points up, so -2 moves the shadow down. The size grows by the amount of each
    // offset: a 10 by 30 label would become 13 by 32.
    EXPECT_EQ(label->getContentSize(), Size(plain.width + 3, plain.height + 2));
    // The text covers the shadow where both lie; the shadow shows below and to the right.
    pixels = label->composePixels();
    int blue = 0;
    // The text is pure red, so full blue can come only from the shadow.
    for (size_t i = 0; i < pixels.size(); i += 4) blue += pixels[i + 3] > 200 && pixels[i + 2] == 255;
    EXPECT_GT(blue, 0);
    label->disableShadow();
    EXPECT_EQ(label->getContentSize(), plain);
}

TEST_F(LabelTest, MissingGlyphsAndMissingFonts) {
    EXPECT_EQ(Label::countMissingGlyphs(FONT, "Hello, world!"), 0);
    EXPECT_EQ(Label::countMissingGlyphs(FONT, "caf\xC3\xA9"), 0); // é
    // The literal is split because a hex escape takes in every hex digit that follows, and the
    // letter b would become part of the one before it.
    EXPECT_EQ(Label::countMissingGlyphs(FONT, "a\xEE\x80\x80"
                                              "b\xEE\x80\x81"),
              2); // two private-use characters
    // The byte FF cannot occur in UTF-8; it counts as one missing character and reading goes on
    // after it.
    EXPECT_EQ(Label::countMissingGlyphs(FONT, "bad \xFF byte"), 1);
    EXPECT_EQ(Label::countMissingGlyphs(FONT, "\xF8\x80x"),
              2); // no such lead byte, then a stray continuation
    EXPECT_FALSE(Label::createWithTTF("x", "/nonexistent/font.ttf", 12));
    // Without a font each character counts as missing, here three.
    EXPECT_EQ(Label::countMissingGlyphs("/nonexistent/font.ttf", "abc"), 3);
}

namespace {

/// One text as a label lays it out and as SDL_ttf renders it whole.
struct LayoutCase {
    const char* font; ///< file in the game's assets, or a full path
    int size;
    const char* text;
    // Maximum line width in pixels; 0 breaks lines only at newlines.
    float wrap;
    TextAlignment alignment;
};

std::string fontPath(const char* font) {
    return font[0] == '/' ? std::string(font) : std::string(QF_ASSET_DIR) + "/" + font;
}

/// SDL_ttf's coverage of the whole text: the picture a label showed when it rasterised its text.
std::vector<uint8_t> referenceCoverage(const LayoutCase& c, int& width, int& height, int& lineSkip) {
    if (TTF_WasInit() == 0) TTF_Init(); // stays up, as the labels keep it
    TTF_Font* font = TTF_OpenFont(fontPath(c.font).c_str(), c.size);
    // An empty result reports failure, and the caller asserts against it before using the sizes.
    if (!font) return {};
    lineSkip = TTF_FontLineSkip(font);
    SDL_Surface* surface = nullptr;
    std::string text = c.text;
    // The plain render call does not break lines, so text with a newline needs the wrapped one
    // even when no width is set.
    if (c.wrap > 0 || text.find('\n') != std::string::npos) {
        TTF_SetFontWrappedAlign(font, c.alignment == TextAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                      : c.alignment == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                            : TTF_WRAPPED_ALIGN_LEFT);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, c.text, {255, 255, 255, 255}, Uint32(c.wrap));
    } else {
        surface = TTF_RenderUTF8_Blended(font, c.text, {255, 255, 255, 255});
    }
    TTF_CloseFont(font);
    if (!surface) return {};
    // RGBA32 puts the bytes in the order R, G, B, A on every platform, so the coverage is always
    // byte 3 of a pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    width = rgba->w;
    height = rgba->h;
    // Packed without gaps, whereas surface rows may be padded and are therefore stepped by pitch.
    std::vector<uint8_t> alpha(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            alpha[size_t(y * width + x)] = static_cast<uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
    SDL_FreeSurface(rgba);
    return alpha;
}

} // namespace

TEST_F(LabelTest, GlyphsLaidOutGiveTheTextSdlTtfRendersWhole) {
    // The same text at widths 131, 130 and 129 moves the limit one pixel at a time, where a small
    // error in measuring would break a line elsewhere. Other rows cover a word wider than its
    // limit, a blank line and multi-byte characters.
    const LayoutCase cases[] = {
        {"04b.ttf", 90, "Wave 1/5", 0, TextAlignment::Left},
        {"04b.ttf", 35, "Planet 3 conquered!", 0, TextAlignment::Left},
        {"04b.ttf", 25, "12 Coin Acquired", 400, TextAlignment::Center},
        {"04b.ttf", 25, "the quick brown fox jumps over the lazy dog", 150, TextAlignment::Center},
        {"04b.ttf", 30, "left aligned words that wrap twice or more", 200, TextAlignment::Left},
        {"04b.ttf", 30, "right aligned words that wrap twice", 220, TextAlignment::Right},
        {"04b.ttf", 25, "averyveryverylongwordwithoutspaces", 100, TextAlignment::Left},
        {"04b.ttf", 30, "one\ntwo lines\n\nfour", 0, TextAlignment::Center},
        {"04b.ttf", 31, "odd\nwidths here\nab\nabc", 0, TextAlignment::Center},
        {"04b.ttf", 28, "- Survivor\n- Infinity Mode Time 0:00/15:00", 0, TextAlignment::Center}, // "fi"
        {"04b.ttf", 40, "Infinity Mode", 0, TextAlignment::Left},
        {FONT.c_str(), 24, "Kerning: AVAWAY To.", 0, TextAlignment::Left},
        {"04b.ttf", 33, "ab abc abcd abcde ab a abcdef", 131, TextAlignment::Center},
        {"04b.ttf", 33, "ab abc abcd abcde ab a abcdef", 130, TextAlignment::Center},
        {"04b.ttf", 33, "ab abc abcd abcde ab a abcdef", 129, TextAlignment::Right},
        {"hanna.ttf", 37, "\xEA\xB0\x80 \xEB\x82\x98\xEB\x8B\xA4 a bc d", 77, TextAlignment::Center},
        {"hanna.ttf", 37, "\xEA\xB0\x80\n\xEB\x82\x98\xEB\x8B\xA4 a", 0, TextAlignment::Center},
        {"04b.ttf", 30, "a newline\nand a wrap inside a long line", 240, TextAlignment::Center},
        {"hanna.ttf", 90, "\xEC\x9B\xA8\xEC\x9D\xB4\xEB\xB8\x8C 1/5", 0, TextAlignment::Left},
        {"hanna.ttf", 40,
         "\xEA\xB0\x80\xEB\x82\x98 \xEB\x8B\xA4\xEB\x9D\xBC \xEB\xA7\x88\xEB\xB0\x94 "
         "\xEC\x82\xAC\xEC\x95\x84",
         150, TextAlignment::Center},
        {"hanna.ttf", 40, "\xEA\xB0\x80\xEB\x82\x98 12", 300, TextAlignment::Center},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.text);
        int width = 0, height = 0, lineSkip = 0;
        std::vector<uint8_t> expected = referenceCoverage(c, width, height, lineSkip);
        ASSERT_FALSE(expected.empty());
        Ptr<Label> label = Label::createWithTTF(c.text, fontPath(c.font), float(c.size), c.wrap, c.alignment);
        ASSERT_TRUE(label);
        // Must hold before the pixels are compared, because one width and height index both
        // arrays.
        ASSERT_EQ(label->getContentSize(), Size(float(width), float(height)));
        std::vector<uint8_t> pixels = label->composePixels();
        // Single lines match pixel for pixel; a centred wrapped line may sit one pixel aside, as SDL_ttf
        // rounds some centrings up.
        bool wrapped = c.wrap > 0 || std::string(c.text).find('\n') != std::string::npos;
        int worst = 0;
        // Each line is judged alone, since lines may be shifted differently. A wrapped text 60
        // high with a line skip of 25 gives rows 0-24, 25-49 and 50-59; a single line is one
        // strip.
        for (int top = 0; top < height; top += wrapped ? lineSkip : height) {
            int best = -1;
            for (int shift : {0, -1, 1}) {
                if (shift != 0 && !wrapped) continue;
                int off = 0;
                for (int y = top; y < std::min(height, top + (wrapped ? lineSkip : height)); ++y)
                    for (int x = 0; x < width; ++x) {
                        // Columns shifted past either edge count as empty.
                        int ours = x + shift >= 0 && x + shift < width
                                       ? pixels[size_t(y * width + x + shift) * 4 + 3]
                                       : 0;
                        // Counts pixels rather than adding up differences; coverage may differ by
                        // up to 8 of 255.
                        off += std::abs(ours - int(expected[size_t(y * width + x)])) > 8;
                    }
                // -1 marks that no shift has been tried; shift 0 comes first and always sets a
                // real count.
                best = best < 0 ? off : std::min(best, off);
            }
            // One pixel too far off in a strip, even at its best shift, fails the case.
            worst = std::max(worst, best);
        }
        EXPECT_EQ(worst, 0);
    }
}
