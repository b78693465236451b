// Random and mutated atlas plists: the sprite-frame cache must take or refuse each one without crashing,
// and every frame it takes must make a sprite.

#include "FuzzBudget.h"

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/TempDirectory.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exactly as stored. A file that can't be opened gives an empty string
// instead of an error, which is why the first test asserts on `source` before using it.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Frame names a plist text declares (the <key> lines directly inside "frames"), roughly.
std::vector<std::string> keysIn(const std::string& text) {
    std::vector<std::string> keys;
    // Keys at every depth are collected, so "frames" and the keys inside a frame come back too;
    // load() drops those the cache doesn't know. The 5 is the length of "<key>": in
    // "<key>a.png</key>" at 0 the end tag is at 10, so 10 - 0 - 5 = 5 characters are taken.
    for (size_t at = text.find("<key>"); at != std::string::npos; at = text.find("<key>", at + 1)) {
        size_t end = text.find("</key>", at);
        if (end == std::string::npos) break;
        keys.push_back(text.substr(at + 5, end - at - 5));
    }
    return keys;
}

// The order matters: mutate() picks its extreme numbers by position, entries 8 to 11, so a token
// added before them must shift that range too.
constexpr const char* kTokens[] = {
    "<",         ">",     "</dict>",  "<dict>", "<key>frame</key>", "<string>{{",        "}}</string>",
    "<true/>",   "-1e39", "1e39",     "nan",    "99999999999",      "<key>frames</key>", "<!--",
    "<![CDATA[", "&amp;", "\xff\xfe", "\0"};

/// One mutation of the atlas text: byte flips, a cut, a deleted, repeated or swapped stretch, a token.
std::string mutate(std::string text, std::mt19937& random) {
    // An earlier cut may have left nothing, and every case below takes a remainder by the size,
    // which must not be zero.
    if (text.empty()) return text;
    switch (random() % 6) {
    case 0:
        for (int n = 1 + int(random() % 10); n > 0; --n) text[random() % text.size()] = char(random());
        break;
    case 1:
        // The new length is 0 to size - 1, so at least one byte goes and the text may become
        // empty.
        text.resize(random() % text.size());
        break;
    case 2: {
        size_t at = random() % text.size();
        text.erase(at, random() % 400);
        break;
    }
    case 3: {
        size_t at = random() % text.size();
        // The stretch, up to 599 bytes, is copied out first because the insert shifts the text it
        // came from.
        std::string stretch = text.substr(at, random() % 600);
        text.insert(random() % text.size(), stretch);
        break;
    }
    case 4: { // a number replaced by an extreme one
        // Only the first digit at or after a random place is replaced, and the rest of the number
        // stays: "120" can become "-1e3920". Without a digit from there on, the text is unchanged.
        size_t at = text.find_first_of("0123456789", random() % text.size());
        if (at != std::string::npos) text.replace(at, 1, kTokens[8 + random() % 4]);
        break;
    }
    default:
        text.insert(random() % text.size(), kTokens[random() % std::size(kTokens)]);
    }
    return text;
}

// Up to 59 tokens follow an opened frames dictionary, so the parser gets past the prolog before
// meeting nonsense; about half the texts also get the closing tags.
std::string randomXml(std::mt19937& random) {
    std::string text = "<?xml version=\"1.0\"?><plist><dict><key>frames</key><dict>";
    for (int n = int(random() % 60); n > 0; --n) text += kTokens[random() % std::size(kTokens)];
    if (random() % 2 == 0) text += "</dict></dict></plist>";
    return text;
}

// GoogleTest builds a new fixture for each test, so the directory, the host and the two counters
// start afresh, while the frame cache and director are shared singletons that TearDown must clear.
class AtlasFuzz : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::setQuiet(std::getenv("QF_TEST_VERBOSE") == nullptr);
        host = std::make_unique<engine::HeadlessHost>(540, 960);
        // The mutated plists sit beside a copy of the real atlas texture, which they still name.
        source = readAll(std::string(QF_ASSET_DIR) + "/atlas_0.plist");
        fs::copy_file(std::string(QF_ASSET_DIR) + "/atlas_0.png", dir.file("atlas_0.png"));
        fs::copy_file(std::string(QF_ASSET_DIR) + "/atlas_0.png", dir.file("fuzz.png"));
    }
    void TearDown() override {
        // The cache and the director are cleared while the host still exists; the host goes last.
        engine::SpriteFrameCache::getInstance().removeAll();
        engine::Director::getInstance().reset();
        host.reset();
    }

    /// Loads `text` as an atlas; every frame it declares and the cache now has must make a sprite.
    void load(const std::string& text) {
        std::string path = dir.file("fuzz.plist");
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the cache reads it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
        // Frames left from the previous case would otherwise pass the hasFrame check below and be
        // credited to this text.
        cache.removeAll();
        bool taken = cache.addSpriteFramesWithFile(path);
        ++(taken ? accepted : refused);
        if (!taken) return;
        for (const std::string& name : keysIn(text)) {
            if (!cache.hasFrame(name)) continue;
            engine::Ptr<engine::Sprite> sprite = engine::Sprite::createWithSpriteFrameName(name);
            // A failed ASSERT only leaves load(); the caller's ASSERT_NO_FATAL_FAILURE is what
            // ends the test.
            ASSERT_TRUE(sprite) << "frame " << name << " is listed but makes no sprite";
            (void)sprite->getBoundingBox();
        }
    }

    TempDirectory dir;
    std::unique_ptr<engine::HeadlessHost> host;
    std::string source;
    int accepted = 0, refused = 0;
};

} // namespace

TEST_F(AtlasFuzz, MutatedAndRandomPlistsAreTakenOrRefusedCleanly) {
    ASSERT_FALSE(source.empty());
    // One generator runs through all cases, so replaying a failing case needs the same seed and
    // every case before it.
    std::mt19937 random(FuzzBudget::seed());
    const int cases = FuzzBudget::iterations(300);
    for (int i = 0; i < cases; ++i) {
        SCOPED_TRACE(FuzzBudget::where(i));
        // Cases 4, 9, 14 and so on are random XML and the others are the real atlas with one to
        // three mutations: of 300 cases, 60 are random and 240 mutated.
        std::string text = i % 5 == 4 ? randomXml(random) : source;
        for (int n = 1 + int(random() % 3); n > 0 && i % 5 != 4; --n) text = mutate(text, random);
        ASSERT_NO_FATAL_FAILURE(load(text));
    }
    std::printf("[fuzz] %d atlases: %d taken, %d refused\n", cases, accepted, refused);
}

TEST_F(AtlasFuzz, BrokenPlistsAreRefused) {
    struct Case {
        const char* what;
        std::string text;
    };
    // The last row has the same empty frames dictionary as the plist accepted in the next test, so
    // the missing texture alone must cause its refusal.
    const Case cases[] = {
        {"empty", ""},
        {"not xml", "\x89PNG\r\n\x1a\n binary"},
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
        {"cut in the prolog", source.substr(0, 30)},
        {"texture missing", "<plist><dict><key>frames</key><dict/><key>metadata</key><dict>"
                            "<key>textureFileName</key><string>nowhere.png</string></dict></dict></plist>"},
    };
    for (const Case& c : cases) {
        std::string path = dir.file("broken.plist");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        EXPECT_FALSE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(path)) << c.what;
    }
}

TEST_F(AtlasFuzz, ATextureOutsideTheAtlasFolderIsRefused) {
    fs::create_directory(dir.file("pack"));
    auto plist = [](const std::string& texture) {
        return "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>textureFileName</key>"
               "<string>" +
               texture + "</string></dict></dict></plist>";
    };
    // Both the relative and the absolute path lead to a texture that exists, so a refusal can't
    // come from a missing file.
    for (const std::string& texture : {std::string("../atlas_0.png"), dir.file("atlas_0.png")}) {
        std::string path = dir.file("pack/outside.plist");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << plist(texture);
        EXPECT_FALSE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(path)) << texture;
    }
    std::string inside = dir.file("inside.plist");
    std::ofstream(inside, std::ios::binary | std::ios::trunc) << plist("atlas_0.png");
    // The counterpart: the same plist text naming a texture in its own folder is taken, which
    // shows that the refusals above depend on where the texture lies.
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(inside));
}
