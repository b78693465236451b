/*
 * Follows a picture from file to drawn quad: a PNG in a temporary directory is decoded into a
 * texture, a plist atlas cuts it into named frames, and a sprite draws a frame into a recording
 * renderer. The texture cache, the frame cache and the search path are shared between tests, so
 * the fixture resets them before and after each one. An atlas loads only if both the plist and its
 * sheet have been written first. Expected texture coordinates are fractions of the sheet's 16 by 8
 * pixels.
 */
#include "engine/core/EngineTestSupport.h"

#include "engine/base/Resources.h"
#include "engine/core/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/TempDirectory.h"

#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// Pixels whose red channel is x and green channel is y, so a decoded picture shows where each came from.
std::vector<uint8_t> gradient(int width, int height) {
    // Four bytes per pixel, row by row from y = 0. Each channel is one byte, so positions stay
    // distinct only up to 256 pixels a side.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            rgba.insert(rgba.end(), {uint8_t(x), uint8_t(y), 7, 255});
        }
    }
    return rgba;
}

// The first two entries state the same facts under different keys, such as frame and textureRect
// or rotated and textureRotated, so the loader must accept both sets. The rect of turned.png gives
// its upright size, 8 by 4, although it fills 4 by 8 pixels of the sheet.
const char* const ATLAS = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>plain.png</key>
        <dict>
            <key>frame</key><string>{{0,0},{10,6}}</string>
            <key>offset</key><string>{0,0}</string>
            <key>rotated</key><false/>
            <key>sourceSize</key><string>{10,6}</string>
        </dict>
        <key>turned.png</key>
        <dict>
            <key>textureRect</key><string>{{10,0},{8,4}}</string>
            <key>textureRotated</key><true/>
            <key>spriteOffset</key><string>{1,-1}</string>
            <key>spriteSourceSize</key><string>{12,8}</string>
        </dict>
        <key>broken.png</key>
        <dict>
            <key>frame</key><string>{{oops}}</string>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer>2</integer>
        <key>textureFileName</key><string>sheet.png</string>
    </dict>
</dict>
</plist>
)";

class SpriteTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Tests reuse names such as sheet.png, so an entry left in a cache could answer for a file
        // that this test's directory does not contain.
        SpriteFrameCache::getInstance().removeAll();
        TextureCache::getInstance().removeAllTextures();
        Resources::setSearchPaths({dir.path()});
    }
    void TearDown() override {
        SpriteFrameCache::getInstance().removeAll();
        TextureCache::getInstance().removeAllTextures();
        // The path points into this fixture's own directory, so it must not stay set for later
        // tests.
        Resources::setSearchPaths({});
        EngineTest::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the caller loads the file.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir.file(name)) << text; }
    void writeAtlas() {
        // A failed assertion leaves only this helper, not the calling test, which then fails when
        // it loads the atlas.
        ASSERT_TRUE(savePng(dir.file("sheet.png"), 16, 8, gradient(16, 8)));
        write("atlas.plist", ATLAS);
    }

    TempDirectory dir;
};

// v grows downwards from the sheet's top row, so the bottom corners of an upright frame have the
// larger value.
void expectUV(const Vertex& v, float u, float vv) {
    EXPECT_NEAR(v.u, u, 1e-5f);
    EXPECT_NEAR(v.v, vv, 1e-5f);
}

} // namespace

TEST_F(SpriteTest, TextureDecodesAPngIntoRgbaRowsTopToBottom) {
    ASSERT_TRUE(savePng(dir.file("g.png"), 5, 3, gradient(5, 3)));
    Ptr<Texture> texture = Texture::createFromFile(dir.file("g.png"));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getPixelsWide(), 5);
    EXPECT_EQ(texture->getPixelsHigh(), 3);
    // Comparing all the bytes checks row order as well as colour: a vertically flipped picture
    // would have its green values reversed.
    EXPECT_EQ(texture->getPixels(), gradient(5, 3));
    EXPECT_FALSE(Texture::createFromFile(dir.file("missing.png")));
    // A 2 by 2 RGBA picture needs 16 bytes, so 3 must be refused.
    EXPECT_FALSE(Texture::createWithPixels(2, 2, std::vector<uint8_t>(3)));
}

TEST_F(SpriteTest, PlistAtlasYieldsItsFramesWithTheirGeometry) {
    writeAtlas();
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("atlas.plist"));
    EXPECT_EQ(cache.size(), 2u); // the broken entry is skipped

    SpriteFrame* plain = cache.getSpriteFrameByName("plain.png");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->getRect(), Rect(0, 0, 10, 6));
    EXPECT_FALSE(plain->isRotated());
    EXPECT_EQ(plain->getTexture()->getPixelsWide(), 16);

    SpriteFrame* turned = cache.getSpriteFrameByName("turned.png");
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->getRect(), Rect(10, 0, 8, 4));
    EXPECT_TRUE(turned->isRotated());
    EXPECT_EQ(turned->getOffset(), Vec2(1, -1));
    EXPECT_EQ(turned->getOriginalSize(), Size(12, 8));
    // Both frames share one texture object instead of loading the sheet twice.
    EXPECT_EQ(turned->getTexture(), plain->getTexture());

    Ptr<Sprite> sprite = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_TRUE(sprite);
    // The sprite takes the untrimmed source size, not the 8 by 4 rect, so trimming a picture does
    // not change its layout.
    EXPECT_EQ(sprite->getContentSize(), Size(12, 8));
}

TEST_F(SpriteTest, MissingFramesFilesAndTexturesYieldNull) {
    EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameByName("nothing.png"), nullptr);
    // Asked again because a failed lookup must not leave anything behind that a second one would
    // find.
    EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameByName("nothing.png"), nullptr);
    EXPECT_FALSE(Sprite::createWithSpriteFrameName("nothing.png"));
    EXPECT_FALSE(Sprite::create("nothing.png"));
    EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("nothing.plist"));

    write("notxml.plist", "<plist><dict><key>frames</key>");
    EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("notxml.plist"));
    write("atlas.plist", ATLAS); // its sheet.png is absent
    EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas.plist"));
    // A failed load must add nothing, even for atlas.plist, whose first two frames are well
    // formed.
    EXPECT_EQ(SpriteFrameCache::getInstance().size(), 0u);
}

TEST_F(SpriteTest, FileAndFrameNamesFallBackToEachOther) {
    writeAtlas();
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas.plist"));
    Ptr<Sprite> fromFrame = Sprite::create("plain.png"); // no such file: the frame of that name
    ASSERT_TRUE(fromFrame);
    // The same frame object is expected, not an equal copy.
    EXPECT_EQ(fromFrame->getSpriteFrame(), SpriteFrameCache::getInstance().getSpriteFrameByName("plain.png"));

    Ptr<Sprite> fromFile = Sprite::createWithSpriteFrameName("sheet.png"); // no such frame: the file
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->getContentSize(), Size(16, 8));
    // addImage returns the cached texture, so equal pointers show that the sprite's file went
    // through the same cache.
    EXPECT_EQ(fromFile->getTexture(), TextureCache::getInstance().addImage("sheet.png"));
}

TEST_F(SpriteTest, DrawEmitsAQuadInPixelsWithFrameCoordinatesAndColour) {
    writeAtlas();
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas.plist"));
    RecordingRenderer renderer;
    DrawContext root;
    root.renderer = &renderer;
    root.transform = director().getSceneToPixelTransform(); // 540×960 frame, same design size

    Ptr<Sprite> sprite = Sprite::createWithSpriteFrameName("plain.png");
    // The position is the centre of the 10 by 6 sprite, so it spans x 95 to 105 and y 197 to 203
    // in the scene. The bottom edge then falls at pixel 960 - 197 = 763.
    sprite->setPosition(100, 200);
    sprite->setColor({255, 128, 0});
    sprite->setOpacity(128);
    sprite->setBlendMode(BlendMode::Additive);
    sprite->visit(root);
    ASSERT_EQ(renderer.draws.size(), 1u);
    const RecordedDraw& draw = renderer.draws[0];
    EXPECT_EQ(draw.blend, BlendMode::Additive);
    EXPECT_EQ(draw.indices.size(), 6u);
    ASSERT_EQ(draw.vertices.size(), 4u);
    // Corners bottom left, bottom right, top left, top right; scene y up becomes pixel y down.
    EXPECT_NEAR(draw.vertices[0].x, 95, 1e-3f);
    EXPECT_NEAR(draw.vertices[0].y, 960 - 197, 1e-3f);
    EXPECT_NEAR(draw.vertices[3].x, 105, 1e-3f);
    EXPECT_NEAR(draw.vertices[3].y, 960 - 203, 1e-3f);
    expectUV(draw.vertices[0], 0, 6 / 8.0f);
    expectUV(draw.vertices[3], 10 / 16.0f, 0);
    // Opacity becomes the vertex alpha, and the colour channels are not multiplied by it.
    EXPECT_EQ(draw.vertices[1].color, (Color4B{255, 128, 0, 128}));

    renderer.draws.clear();
    sprite->setFlippedX(true);
    sprite->visit(root);
    // Flipping gives the left corner the u of the right one, 10 / 16, and leaves v as it was.
    expectUV(renderer.draws[0].vertices[0], 10 / 16.0f, 6 / 8.0f);

    renderer.draws.clear();
    sprite->setVisible(false);
    sprite->visit(root);
    // Made visible again so that the missing renderer is the only reason for the next visit to
    // draw nothing.
    sprite->setVisible(true);
    sprite->visit(DrawContext{}); // headless: nothing to draw with
    EXPECT_TRUE(renderer.draws.empty());
}

TEST_F(SpriteTest, RotatedTrimmedFrameMapsBackUpright) {
    writeAtlas();
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas.plist"));
    RecordingRenderer renderer;
    DrawContext root;
    root.renderer = &renderer;
    Ptr<Sprite> sprite = Sprite::createWithSpriteFrameName("turned.png");
    // With the anchor at the corner and no position set, node space starts at the origin, so the
    // vertices can be read as frame geometry.
    sprite->setAnchorPoint({0, 0});
    sprite->visit(root); // identity transform: node space straight to "pixels"
    ASSERT_EQ(renderer.draws.size(), 1u);
    // The margins are (12 - 8) / 2 and (8 - 4) / 2. With the offset the quad runs from (3, 1) to
    // (11, 5), 8 wide and 4 high, so it is upright again.
    const std::vector<Vertex>& v = renderer.draws[0].vertices;
    // The 8×4 picture sits in its 12×8 box at (2, 2) shifted by the offset (1, -1).
    EXPECT_NEAR(v[0].x, 3, 1e-4f);
    EXPECT_NEAR(v[0].y, 1, 1e-4f);
    EXPECT_NEAR(v[3].x, 11, 1e-4f);
    EXPECT_NEAR(v[3].y, 5, 1e-4f);
    // Stored turned clockwise in a 4-wide, 8-high patch at x = 10: the picture's bottom-left corner is
    // the patch's top-left, its top-right the patch's bottom-right.
    expectUV(v[0], 10 / 16.0f, 0);
    // Along the quad's bottom edge u stays at 10 / 16 while v runs from 0 to 1, because the patch
    // stands on its side and is as high as the sheet.
    expectUV(v[1], 10 / 16.0f, 1);
    expectUV(v[2], 14 / 16.0f, 0);
    expectUV(v[3], 14 / 16.0f, 1);
}
