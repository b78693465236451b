#include "engine/core/EngineTestSupport.h"

#include "engine/core/Label.h"

#include <filesystem>
#include <string>

using namespace engine;

namespace {

const std::string FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class LabelTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!std::filesystem::exists(FONT)) GTEST_SKIP() << "no DejaVu Sans on this machine";
    }
};

} // namespace

TEST_F(LabelTest, ContentSizeIsTheRenderedTextAndGrowsWithIt) {
    Ptr<Label> label = Label::createWithTTF("Hi", FONT, 24);
    ASSERT_TRUE(label);
    Size shortSize = label->getContentSize();
    EXPECT_GT(shortSize.width, 10);
    EXPECT_GE(shortSize.height, 24);
    EXPECT_LT(shortSize.height, 40);
    ASSERT_TRUE(label->getTexture());
    EXPECT_EQ(label->getTexture()->getPixelsWide(), int(shortSize.width));

    label->setString("Hello, wide world");
    EXPECT_GT(label->getContentSize().width, shortSize.width * 3);
    EXPECT_EQ(label->getContentSize().height, shortSize.height);

    label->setFontSize(48);
    EXPECT_GT(label->getContentSize().height, shortSize.height * 1.7f);

    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
}

TEST_F(LabelTest, WrapsAtTheMaximumLineWidthAndAtNewlines) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    Ptr<Label> oneLine = Label::createWithTTF(text, FONT, 20);
    Ptr<Label> wrapped = Label::createWithTTF(text, FONT, 20, 120, TextAlignment::Center);
    ASSERT_TRUE(oneLine && wrapped);
    EXPECT_GT(oneLine->getContentSize().width, 120);
    EXPECT_LE(wrapped->getContentSize().width, 120);
    EXPECT_GE(wrapped->getContentSize().height, oneLine->getContentSize().height * 3);

    Ptr<Label> twoLines = Label::createWithTTF("one\ntwo", FONT, 20);
    EXPECT_GE(twoLines->getContentSize().height, oneLine->getContentSize().height * 2);
    EXPECT_EQ(Label::countMissingGlyphs(FONT, "one\ntwo"), 0);
}

TEST_F(LabelTest, ShadowIsBakedInAndColourIsApplied) {
    Ptr<Label> label = Label::createWithTTF("I", FONT, 30);
    ASSERT_TRUE(label);
    Size plain = label->getContentSize();
    label->setTextColor({255, 0, 0, 255});
    const std::vector<uint8_t>& pixels = label->getTexture()->getPixels();
    bool anyRed = false;
    for (size_t i = 0; i < pixels.size(); i += 4)
        anyRed |= pixels[i + 3] > 200 && pixels[i] == 255 && pixels[i + 1] == 0;
    EXPECT_TRUE(anyRed);

    label->enableShadow({0, 0, 0, 255}, {3, -2});
    EXPECT_EQ(label->getContentSize(), Size(plain.width + 3, plain.height + 2));
    label->disableShadow();
    EXPECT_EQ(label->getContentSize(), plain);
}

TEST_F(LabelTest, MissingGlyphsAndMissingFonts) {
    EXPECT_EQ(Label::countMissingGlyphs(FONT, "Hello, world!"), 0);
    EXPECT_EQ(Label::countMissingGlyphs(FONT, "caf\xC3\xA9"), 0); // é
    EXPECT_EQ(Label::countMissingGlyphs(FONT, "a\xEE\x80\x80"
                                              "b\xEE\x80\x81"),
              2); // two private-use characters
    EXPECT_EQ(Label::countMissingGlyphs(FONT, "bad \xFF byte"), 1);
    EXPECT_EQ(Label::countMissingGlyphs(FONT, "\xF8\x80x"),
              2); // no such lead byte, then a stray continuation
    EXPECT_FALSE(Label::createWithTTF("x", "/nonexistent/font.ttf", 12));
    EXPECT_EQ(Label::countMissingGlyphs("/nonexistent/font.ttf", "abc"), 3);
}
