// The SDL renderer through the offscreen OpenGL driver: exact colours, blend modes, texture
// sampling, batching, upload lifetime and PNG capture. Skipped where offscreen OpenGL is missing.

#include "engine/render/sdl/SdlRenderer.h"
#include "engine/render/PngHeader.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"
#include "engine/render/headless/OffscreenRenderer.h"
#include "engine/storage/TempDirectory.h"

#include <gtest/gtest.h>

#include <array>

using namespace engine;

namespace {

// Draws small frames with known colours, reads the pixels back and compares them with values
// worked out by hand. Each frame follows the same path: beginFrame() clears, drawTriangles()
// queues geometry, endFrame() finishes the batches, and then readPixels() and the draw counters
// describe that frame. Other tests follow what outlives a frame, such as uploaded textures and the
// frame waiting to be presented. The output is small but not square, so swapped axes would show
// up.
constexpr int W = 64, H = 48;

struct Pixel {
    // Plain ints, so that channel values from 0 to 255 can be compared and printed as numbers
    // rather than characters.
    int r, g, b, a;
};

// Gives each test its own renderer, so uploads and counters start afresh. It is destroyed with the
// fixture unless a test drops it earlier.
class SdlRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping here also skips the test body, which would otherwise use a null renderer.
        if (!OffscreenRenderer::isAvailable()) GTEST_SKIP() << "offscreen OpenGL renderer unavailable";
        renderer = OffscreenRenderer::create(W, H);
        ASSERT_NE(renderer, nullptr);
    }

    /// A rectangle in pixels (top-left origin) as two triangles.
    void quad(Texture* texture, float x, float y, float w, float h, Color4B color, BlendMode blend) {
        // Texture coordinates run from 0 to 1 across the quad, with v growing downwards like y, so
        // the first texel lands at the top left.
        std::array<Vertex, 4> v{{{x, y, color, 0, 0},
                                 {x + w, y, color, 1, 0},
                                 {x, y + h, color, 0, 1},
                                 {x + w, y + h, color, 1, 1}}};
        // The two triangles share the edge between corners 1 and 2, the top right and the bottom
        // left.
        constexpr std::array<int, 6> indices{0, 1, 2, 1, 3, 2};
        renderer->drawTriangles(texture, v.data(), 4, indices.data(), 6, blend);
    }

    // Expects the tightly packed RGBA rows of readPixels(), top row first. Coordinates are not
    // checked, so they must lie within W x H.
    Pixel at(const std::vector<uint8_t>& pixels, int x, int y) const {
        const uint8_t* p = &pixels[(size_t(y) * W + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    std::unique_ptr<SdlRenderer> renderer;
};

// The default tolerance of 2 allows for rounding when colours are blended. Plain copies and clears
// are compared with 0.
void expectNear(const Pixel& got, const Pixel& want, int tolerance = 2) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
    EXPECT_NEAR(got.a, want.a, tolerance);
}

TEST_F(SdlRendererTest, ReadsBackTheDrawnFrameWithTopLeftOrigin) {
    EXPECT_EQ(renderer->getDriverName(), "opengl");
    EXPECT_EQ(renderer->getOutputWidth(), W);
    EXPECT_EQ(renderer->getOutputHeight(), H);
    renderer->beginFrame({0, 0, 255, 255});
    quad(nullptr, 0, 0, 16, 8, {255, 0, 0, 255}, BlendMode::Normal);
    renderer->endFrame();
    std::vector<uint8_t> pixels = renderer->readPixels();
    ASSERT_EQ(pixels.size(), size_t(W) * H * 4);
    expectNear(at(pixels, 0, 0), {255, 0, 0, 255}, 0);
    // The quad's last pixel: 16 x 8 from the corner covers columns 0 to 15 and rows 0 to 7. The
    // next two probes are the first pixels outside it, to the right and below, so an edge that is
    // off by one fails.
    expectNear(at(pixels, 15, 7), {255, 0, 0, 255}, 0);
    expectNear(at(pixels, 16, 7), {0, 0, 255, 255}, 0);
    expectNear(at(pixels, 15, 8), {0, 0, 255, 255}, 0);
    expectNear(at(pixels, W - 1, H - 1), {0, 0, 255, 255}, 0);
    // Reading twice gives the same frame (no present or swap in between loses it).
    EXPECT_EQ(renderer->readPixels(), pixels);
}

TEST_F(SdlRendererTest, BlendModesCombineStraightAlphaColours) {
    struct Case {
        const char* name;
        Color4B clear;
        Color4B draw;
        BlendMode blend;
        Pixel expected;
    };
    // Normal with alpha 128 over black gives 255 * 128 / 255 = 128. Additive weighs the source the
    // same way before adding, so 200 becomes about 100. Sums stop at 255, as with blue 200 + 100.
    // Opaque copies the source, including its alpha, whereas the other modes leave the opaque
    // background's alpha at 255.
    const std::array<Case, 5> cases{{
        {"opaque normal replaces", {0, 0, 255, 255}, {0, 255, 0, 255}, BlendMode::Normal, {0, 255, 0, 255}},
        {"opaque mode writes the source as it is",
         {0, 0, 255, 255},
         {10, 20, 30, 128},
         BlendMode::Opaque,
         {10, 20, 30, 128}},
        {"half normal mixes", {0, 0, 0, 255}, {255, 255, 255, 128}, BlendMode::Normal, {128, 128, 128, 255}},
        {"opaque additive adds",
         {0, 0, 200, 255},
         {255, 0, 100, 255},
         BlendMode::Additive,
         {255, 0, 255, 255}},
        {"additive weighs by alpha",
         {0, 0, 0, 255},
         {200, 100, 0, 128},
         BlendMode::Additive,
         {100, 50, 0, 255}},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case clears first, because the clear colour is the backdrop the quad is blended
        // with.
        renderer->beginFrame(c.clear);
        quad(nullptr, 0, 0, W, H, c.draw, c.blend);
        renderer->endFrame();
        expectNear(at(renderer->readPixels(), W / 2, H / 2), c.expected);
    }
}

TEST_F(SdlRendererTest, TexturesSampleNearestAndModulateByVertexColour) {
    // 2x2: red, green / blue, transparent white.
    Ptr<Texture> texture =
        Texture::createWithPixels(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0});
    // With nearest sampling each texel fills a solid block of 20 x 20 pixels, so the probes at 19
    // and 21 lie on either side of a hard edge.
    texture->setFilter(TextureFilter::Nearest);
    renderer->beginFrame({0, 0, 0, 255});
    quad(texture, 0, 0, 40, 40, {255, 255, 255, 255}, BlendMode::Normal);
    quad(texture, 40, 0, 20, 20, {255, 255, 255, 255}, BlendMode::Normal);
    renderer->endFrame();
    std::vector<uint8_t> pixels = renderer->readPixels();
    expectNear(at(pixels, 1, 1), {255, 0, 0, 255}, 0);
    expectNear(at(pixels, 19, 19), {255, 0, 0, 255}, 0);
    expectNear(at(pixels, 21, 1), {0, 255, 0, 255}, 0);
    expectNear(at(pixels, 1, 21), {0, 0, 255, 255}, 0);
    expectNear(at(pixels, 30, 30), {0, 0, 0, 255}, 0); // the transparent texel leaves the clear colour

    renderer->beginFrame({0, 0, 0, 255});
    quad(texture, 0, 0, 40, 40, {255, 255, 255, 128}, BlendMode::Normal);
    renderer->endFrame();
    // The vertex alpha of 128 scales the texel's alpha, so red over black comes out as 128.
    expectNear(at(renderer->readPixels(), 5, 5), {128, 0, 0, 255});
}

TEST_F(SdlRendererTest, BatchesConsecutiveDrawsWithTheSameTextureAndBlend) {
    Ptr<Texture> a = Texture::createWithPixels(1, 1, {255, 255, 255, 255});
    // Has the same pixel as `a` but is a separate texture. Batching goes by the texture object and
    // not by its content.
    Ptr<Texture> b = Texture::createWithPixels(1, 1, {255, 255, 255, 255});
    struct Case {
        const char* name;
        Texture* second; ///< texture of every odd quad
        BlendMode secondBlend;
        int drawCalls;
    };
    // A batch ends when the texture or the blend mode changes. Alternating either one changes it
    // at every quad, which gives 100 calls, while unchanged state joins all 100 quads into one.
    const std::array<Case, 3> cases{{
        {"same texture and blend", a, BlendMode::Normal, 1},
        {"alternating textures", b, BlendMode::Normal, 100},
        {"alternating blend", a, BlendMode::Additive, 100},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->beginFrame({0, 0, 0, 255});
        for (int i = 0; i < 100; ++i) {
            bool odd = i % 2 == 1;
            // The quads lie side by side in rows of eight, 1 pixel each and all inside the output,
            // so none is dropped for being out of sight. The count stays at 100 * 2 = 200
            // triangles.
            quad(odd ? c.second : a.get(), float(i % 8), float(i / 8), 1, 1, {255, 255, 255, 255},
                 odd ? c.secondBlend : BlendMode::Normal);
        }
        renderer->endFrame();
        EXPECT_EQ(renderer->getDrawCallCount(), c.drawCalls);
        EXPECT_EQ(renderer->getTriangleCount(), 200);
    }
}

TEST_F(SdlRendererTest, TrianglesThatCannotChangeAPixelAreDroppedWithoutSplittingTheBatch) {
    Ptr<Texture> a = Texture::createWithPixels(1, 1, {255, 255, 255, 255});
    Ptr<Texture> b = Texture::createWithPixels(1, 1, {255, 255, 255, 255});
    struct Case {
        const char* name;
        float x, y;    ///< where the middle quad (texture b) lies, 8 x 8 pixels
        uint8_t alpha; ///< its opacity
        BlendMode blend;
        int drawCalls; ///< the two quads of texture a around it stay one call when it is dropped
        int triangles;
    };
    // The two quads off the output just touch its edge: from -8 a width of 8 ends at column 0, and
    // y = H is the first row below. They cover no pixel and are dropped, whereas an alpha of 1 or
    // a partial overlap is enough to be kept. Opaque mode writes even a transparent colour, so
    // alpha 0 is no reason to drop it there.
    const std::array<Case, 8> cases{{
        {"transparent, normal", 20, 20, 0, BlendMode::Normal, 1, 4},
        {"transparent, opaque mode writes it", 20, 20, 0, BlendMode::Opaque, 3, 6},
        {"transparent, additive", 20, 20, 0, BlendMode::Additive, 1, 4},
        {"left of the output", -8, 20, 255, BlendMode::Normal, 1, 4},
        {"below the output", 20, float(H), 255, BlendMode::Normal, 1, 4},
        {"barely opaque", 20, 20, 1, BlendMode::Normal, 3, 6},
        {"half off the output", -4, -4, 255, BlendMode::Normal, 3, 6},
        {"visible", 20, 20, 255, BlendMode::Normal, 3, 6},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->beginFrame({0, 0, 255, 255});
        quad(a, 0, 0, 4, 4, {255, 0, 0, 255}, BlendMode::Normal);
        // When this quad is dropped, its neighbours share texture and blend mode and merge into 1
        // call with 4 triangles. When it is kept, it splits them into 3 calls with 6.
        quad(b, c.x, c.y, 8, 8, {0, 255, 0, c.alpha}, c.blend);
        quad(a, 4, 0, 4, 4, {255, 0, 0, 255}, BlendMode::Normal);
        renderer->endFrame();
        EXPECT_EQ(renderer->getDrawCallCount(), c.drawCalls);
        EXPECT_EQ(renderer->getTriangleCount(), c.triangles);
        std::vector<uint8_t> pixels = renderer->readPixels();
        // This pixel belongs to the third quad and lies outside the middle one in every case, so
        // it shows that drawing goes on correctly after a drop.
        expectNear(at(pixels, 6, 2), {255, 0, 0, 255}, 0);
        // The probe is inside the middle quad at (20, 20), where an invisible quad must leave the
        // blue clear colour.
        if (c.alpha == 0 && c.blend != BlendMode::Opaque) expectNear(at(pixels, 24, 24), {0, 0, 255, 255}, 0);
    }
    // A partly transparent quad keeps the triangle that has a visible corner.
    std::array<Vertex, 4> corners{{{0, 0, {255, 255, 255, 0}, 0, 0},
                                   {W, 0, {255, 255, 255, 0}, 1, 0},
                                   {0, H, {255, 255, 255, 0}, 0, 1},
                                   {W, H, {255, 255, 255, 255}, 1, 1}}};
    // The first triangle uses corners 0, 1 and 2, all transparent, and is dropped. The second
    // includes the opaque corner 3 and stays.
    constexpr std::array<int, 6> indices{0, 1, 2, 1, 3, 2};
    renderer->beginFrame({0, 0, 0, 255});
    renderer->drawTriangles(nullptr, corners.data(), 4, indices.data(), 6, BlendMode::Normal);
    renderer->endFrame();
    EXPECT_EQ(renderer->getTriangleCount(), 1);
    // Close to the opaque corner the interpolated alpha is near full, about 0.94, so white over
    // black comes out well above 200.
    EXPECT_GT(at(renderer->readPixels(), W - 2, H - 2).r, 200);
}

TEST_F(SdlRendererTest, AFlattenedTextureDrawnOpaqueLooksLikeTheTextureBlendedOverItsBackdrop) {
    // 4x1: opaque colours, half and faint alpha, and a transparent texel.
    Ptr<Texture> texture = Texture::createWithPixels(
        4, 1, {255, 0, 0, 255, 30, 200, 90, 255, 250, 250, 250, 128, 100, 40, 200, 0});
    texture->setFilter(TextureFilter::Nearest);
    struct Case {
        const char* name;
        Color4B backdrop;
        uint8_t opacity;
    };
    const std::array<Case, 3> cases{{
        {"the battle's tiles over black", {0, 0, 0, 255}, 200},
        {"full opacity over grey", {90, 90, 90, 255}, 255},
        {"faint over a colour", {20, 140, 60, 255}, 37},
    }};
    // Draws the texture blended over the backdrop, then draws the flattened copy with blending
    // off, and compares the two frames column by column.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->beginFrame(c.backdrop);
        quad(texture, 0, 0, W, H, {255, 255, 255, c.opacity}, BlendMode::Normal);
        renderer->endFrame();
        std::vector<uint8_t> blended = renderer->readPixels();
        // The opacity is worked into the copy, so it is drawn with a full white vertex colour
        // afterwards. Applying the opacity again would fade it twice.
        Ptr<Texture> flat = texture->flattenedOver({c.backdrop.r, c.backdrop.g, c.backdrop.b}, c.opacity);
        ASSERT_NE(flat, nullptr);
        // The copy must take over the filter; linear sampling would mix neighbouring texels and
        // spoil the comparison.
        EXPECT_EQ(flat->getFilter(), TextureFilter::Nearest);
        renderer->beginFrame({255, 0, 255, 0}); // whatever lies beneath is replaced
        quad(flat, 0, 0, W, H, {255, 255, 255, 255}, BlendMode::Opaque);
        renderer->endFrame();
        std::vector<uint8_t> opaque = renderer->readPixels();
        for (int column = 0; column < 4; ++column) {
            SCOPED_TRACE(column);
            // Each of the four texels is 16 pixels wide, so this probes columns 2, 18, 34 and 50,
            // one inside each texel.
            int x = column * W / 4 + 2;
            // One step of difference is allowed because the two ways of mixing may round
            // differently.
            expectNear(at(opaque, x, H / 2), at(blended, x, H / 2), 1);
        }
    }
}

TEST_F(SdlRendererTest, UploadsLiveAsLongAsTheirTextures) {
    Ptr<Texture> kept = Texture::createWithPixels(1, 1, {255, 0, 0, 255});
    Ptr<Texture> dropped = Texture::createWithPixels(1, 1, {0, 255, 0, 255});
    renderer->beginFrame({0, 0, 0, 255});
    quad(kept, 0, 0, 4, 4, {255, 255, 255, 255}, BlendMode::Normal);
    quad(dropped, 4, 0, 4, 4, {255, 255, 255, 255}, BlendMode::Normal);
    dropped.reset(); // still queued for drawing: the renderer keeps it until the frame ends
    renderer->endFrame();
    EXPECT_EQ(at(renderer->readPixels(), 5, 1).g, 255);
    // Two textures were uploaded. The dropped one went away once the frame no longer needed it,
    // which leaves just the kept one.
    EXPECT_EQ(renderer->getUploadedTextureCount(), 1u);
    EXPECT_NE(kept->getBackendHandle(), nullptr);

    // Frees the upload but not the texture: its handle is cleared, and its pixels remain for
    // another upload.
    renderer->releaseTexture(kept);
    EXPECT_EQ(renderer->getUploadedTextureCount(), 0u);
    EXPECT_EQ(kept->getBackendHandle(), nullptr);

    renderer->beginFrame({0, 0, 0, 255});
    quad(kept, 0, 0, 4, 4, {255, 255, 255, 255}, BlendMode::Normal);
    renderer->endFrame();
    EXPECT_EQ(at(renderer->readPixels(), 1, 1).r, 255); // uploaded again on demand
    // The renderer is destroyed while a texture it uploaded is still alive, the order in which a
    // stale handle could be left behind.
    renderer.reset();
    EXPECT_EQ(kept->getBackendHandle(), nullptr); // a dead renderer leaves no dangling handle
}

TEST_F(SdlRendererTest, FilterChangeAfterUploadTakesEffect) {
    // 2x1: black, white; stretched over the width, the middle column shows the filter.
    Ptr<Texture> texture = Texture::createWithPixels(2, 1, {0, 0, 0, 255, 255, 255, 255, 255});
    texture->setFilter(TextureFilter::Nearest);
    // Draws a whole frame and returns the red value at column 28, just left of the border between
    // the texels at column 32. Nearest sampling takes the black texel there, while linear sampling
    // gives about 0.39 of white, or 100.
    auto middle = [&] {
        renderer->beginFrame({0, 0, 0, 255});
        quad(texture, 0, 0, W, H, {255, 255, 255, 255}, BlendMode::Normal);
        renderer->endFrame();
        return at(renderer->readPixels(), W / 2 - 4, H / 2).r;
    };
    EXPECT_EQ(middle(), 0);
    // The texture was uploaded by the first call, so the new filter has to reach an existing
    // upload and not just fresh ones.
    texture->setFilter(TextureFilter::Linear);
    int linear = middle();
    EXPECT_GT(linear, 40);
    EXPECT_LT(linear, 215);
}

TEST_F(SdlRendererTest, AClipRectKeepsDrawingOffTheBarsUntilTheFrameEnds) {
    renderer->beginFrame({0, 0, 0, 255});
    // The values are x, y, width and height: columns 16 to 47 over the full height. The probes at
    // columns 8, 24 and 56 lie left of it, inside it and right of it.
    renderer->setClipRect({16, 0, 32, 48}); // a letterboxed frame in the middle
    quad(nullptr, 0, 0, W, H, {255, 255, 255, 255}, BlendMode::Normal);
    renderer->endFrame();
    std::vector<uint8_t> pixels = renderer->readPixels();
    expectNear(at(pixels, 8, 24), {0, 0, 0, 255});
    expectNear(at(pixels, 24, 24), {255, 255, 255, 255});
    expectNear(at(pixels, 56, 24), {0, 0, 0, 255});

    // The next frame starts unclipped and is cleared whole.
    renderer->beginFrame({0, 0, 0, 255});
    quad(nullptr, 0, 0, W, H, {255, 0, 0, 255}, BlendMode::Normal);
    renderer->endFrame();
    pixels = renderer->readPixels();
    // Column 8 was clipped in the frame before, so red here shows that the clip ended with that
    // frame.
    expectNear(at(pixels, 8, 24), {255, 0, 0, 255});
}

TEST_F(SdlRendererTest, DrawingStraightToTheWindowReadsBackUntilTheFrameIsPresented) {
    // A second renderer that draws into the window itself, beside the fixture's renderer, which
    // keeps its frame in a texture.
    std::unique_ptr<SdlRenderer> direct = OffscreenRenderer::create(W, H, SdlRenderer::FrameTarget::Window);
    ASSERT_NE(direct, nullptr);
    EXPECT_FALSE(direct->hasFrameToPresent());
    direct->beginFrame({0, 0, 255, 255});
    std::array<Vertex, 3> corner{
        {{0, 0, {255, 0, 0, 255}, 0, 0}, {16, 0, {255, 0, 0, 255}, 0, 0}, {0, 16, {255, 0, 0, 255}, 0, 0}}};
    // With no index list the vertices are used in order, each three forming a triangle.
    direct->drawTriangles(nullptr, corner.data(), 3, nullptr, 0, BlendMode::Normal);
    direct->endFrame();
    EXPECT_TRUE(direct->hasFrameToPresent());
    // The pixels have to be read before present(), because the window's content is given away by
    // presenting it.
    std::vector<uint8_t> pixels = direct->readPixels();
    ASSERT_EQ(pixels.size(), size_t(W) * H * 4);
    expectNear(at(pixels, 1, 1), {255, 0, 0, 255}, 0); // top left stays top left
    expectNear(at(pixels, W - 1, H - 1), {0, 0, 255, 255}, 0);
    direct->present();
    EXPECT_FALSE(direct->hasFrameToPresent()); // the next present needs a frame drawn again
    // The frame texture keeps its frame for any number of presents.
    renderer->beginFrame({0, 0, 0, 255});
    renderer->endFrame();
    renderer->present();
    // Presenting copies from the frame texture and leaves it intact, so the same frame can be
    // shown again.
    EXPECT_TRUE(renderer->hasFrameToPresent());
}

TEST_F(SdlRendererTest, CaptureWritesAPngOfTheOutputSize) {
    TempDirectory dir;
    renderer->beginFrame({10, 20, 30, 255});
    renderer->endFrame();
    ASSERT_TRUE(captureRendererToPng(*renderer, dir.file("frame.png")));
    PngHeader header = PngHeader::read(dir.file("frame.png"));
    EXPECT_EQ(header.width, uint32_t(W));
    EXPECT_EQ(header.height, uint32_t(H));
    // The directories in this path do not exist. The capture has to report failure rather than
    // create them.
    EXPECT_FALSE(captureRendererToPng(*renderer, dir.file("missing/dir/frame.png")));
}

// Needs no renderer, so it runs without the fixture even where offscreen OpenGL is missing.
TEST(SavePng, RejectsPixelsThatDoNotMatchTheSize) {
    TempDirectory dir;
    // A 2 x 2 image needs 2 * 2 * 4 = 16 bytes, so 15 is one short.
    EXPECT_FALSE(savePng(dir.file("a.png"), 2, 2, std::vector<uint8_t>(15)));
    // The empty list does match 0 * 2 * 4 = 0 bytes, so the zero width has to be refused in its
    // own right.
    EXPECT_FALSE(savePng(dir.file("b.png"), 0, 2, {}));
    EXPECT_TRUE(savePng(dir.file("c.png"), 1, 1, {1, 2, 3, 4}));
    EXPECT_EQ(PngHeader::read(dir.file("c.png")).width, 1u);
}

} // namespace
