// The generated pack holds every name of the inventory, in the place the inventory says, with
// frames inside their textures, and it comes out byte for byte the same on every run.

#include "common/ResourceInventory.h"
#include "tools/assetgen/PackFixture.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <string_view>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Holds the asset pack in QF_ASSET_DIR against the tables of common/ResourceInventory.h. The
// fixture parses the atlas property lists once for its suite into one shared vector, and the
// TEST_F cases look frames up there by name. The plain TEST cases need no atlases: they ask the
// inventory's lookup functions, check files on disk, or run the generator into temporary
// directories named after the process id.
const fs::path kPack = QF_ASSET_DIR;

class ResourcePackTest : public ::testing::Test {
  protected:
    // Atlas i is stored at index i, and the picture test relies on that order when it turns a
    // store value into an index. ASSERT_TRUE leaves the function at the first bad atlas, so the
    // vector can end up shorter than kAtlasCount.
    static void SetUpTestSuite() {
        for (int i = 0; i < resources::kAtlasCount; ++i) {
            auto atlas = packtest::readAtlas(kPack / resources::kAtlasPlists[i]);
            ASSERT_TRUE(atlas) << resources::kAtlasPlists[i] << " is missing or malformed";
            atlases().push_back(*atlas);
        }
    }
    // A function-local static outlives the fixture objects, which gtest creates anew for each
    // test, so the parsed atlases are shared by the whole suite.
    static std::vector<packtest::Atlas>& atlases() {
        static std::vector<packtest::Atlas> parsed;
        return parsed;
    }
    static bool isFrame(std::string_view name) {
        return std::any_of(atlases().begin(), atlases().end(),
                           [&](const packtest::Atlas& a) { return a.frames.count(std::string(name)) != 0; });
    }
};

TEST_F(ResourcePackTest, EveryPictureExistsWhereTheInventoryPutsIt) {
    // Guards the indexing below: after a failed setup the vector is too short, and indexing it
    // would read past its end.
    ASSERT_EQ(atlases().size(), static_cast<size_t>(resources::kAtlasCount));
    for (const resources::Picture& p : resources::kPictures) {
        SCOPED_TRACE(p.name);
        // Store::File has to be ruled out first, because the other branch uses the numeric value
        // of the store as an atlas index.
        if (p.store == resources::Store::File) {
            const auto size = packtest::pngSize(kPack / p.name);
            ASSERT_TRUE(size) << "file missing or not a PNG";
            EXPECT_EQ(size->first, p.width);
            EXPECT_EQ(size->second, p.height);
        } else {
            const auto& frames = atlases()[static_cast<size_t>(p.store)].frames;
            const auto it = frames.find(p.name);
            // Has to be an ASSERT, since the iterator is dereferenced next. It also ends the test,
            // so pictures after the first missing one go unchecked.
            ASSERT_NE(it, frames.end()) << "frame missing from its atlas";
            EXPECT_EQ(it->second.w, p.width);
            EXPECT_EQ(it->second.h, p.height);
        }
    }
}

// The reverse direction of the test above: it starts from the packed frames and looks for each in
// the inventory, which catches leftovers.
TEST_F(ResourcePackTest, AtlasesHoldOnlyInventoryFramesEachOnce) {
    // Declared outside the atlas loop, so a name from one atlas is still remembered while the next
    // is checked.
    std::set<std::string> seen;
    for (const packtest::Atlas& atlas : atlases())
        for (const auto& [name, rect] : atlas.frames) {
            EXPECT_NE(resources::findPicture(name), nullptr) << name << " is not in the inventory";
            EXPECT_TRUE(seen.insert(name).second) << name << " is in two atlases";
        }
}

TEST_F(ResourcePackTest, FramesLieInsideTheirTexturesWithoutOverlap) {
    for (const packtest::Atlas& atlas : atlases()) {
        SCOPED_TRACE(atlas.texture);
        const auto size = packtest::pngSize(kPack / atlas.texture);
        ASSERT_TRUE(size) << "texture missing";
        // The size written in the property list must be the size of the real PNG, or the frame
        // rectangles would refer to another texture.
        EXPECT_EQ(size->first, atlas.width);
        EXPECT_EQ(size->second, atlas.height);
        EXPECT_LE(std::max(size->first, size->second), resources::kMaxAtlasSide);
        std::vector<packtest::FrameRect> rects;
        for (const auto& [name, r] : atlas.frames) {
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= size->first && r.y + r.h <= size->second)
                << name << " leaves the texture";
            rects.push_back(r);
        }
        // Padded rectangles never meet, so no frame bleeds into its neighbour.
        const int pad = resources::kAtlasPadding;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const auto &a = rects[i], &b = rects[j];
                // One separated axis is enough. With a pad of 2, a frame at x 2 and 10 wide needs
                // its right neighbour at x 14 or later, since 2 + 10 + 2 = 14; at x 13 the two
                // must be apart vertically.
                const bool apart = a.x + a.w + pad <= b.x || b.x + b.w + pad <= a.x ||
                                   a.y + a.h + pad <= b.y || b.y + b.h + pad <= a.y;
                EXPECT_TRUE(apart) << "frames at (" << a.x << "," << a.y << ") and (" << b.x << "," << b.y
                                   << ") are closer than the padding";
            }
    }
}

TEST_F(ResourcePackTest, GameLookupsNameFramesThatExist) {
    // The bounds here and below meet those of LookupsOutsideTheirRangeAreEmpty: enemy 17 must
    // exist and 18 must be empty, likewise bullet 20 and 21.
    for (int id = 0; id <= 17; ++id) EXPECT_TRUE(isFrame(resources::enemyFrameName(id))) << "enemy " << id;
    for (int type = 0; type <= 20; ++type)
        EXPECT_TRUE(isFrame(resources::bulletFrameName(type))) << "bullet " << type;
    // Variants and frames both count from 1, and the number of frames is asked for each variant
    // separately.
    for (int v = 1; v <= 3; ++v)
        for (int i = 1; i <= resources::explosionFrameCount(v); ++i)
            EXPECT_TRUE(isFrame(resources::explosionFrameName(v, i))) << v << "/" << i;
    for (int n = 1; n <= 16; ++n) {
        // Both values of the flag are asked, so a number needs a frame for each.
        EXPECT_TRUE(isFrame(resources::planetFrameName(n, false)));
        EXPECT_TRUE(isFrame(resources::planetFrameName(n, true)));
    }
    for (int n = 1; n <= 10; ++n) {
        EXPECT_TRUE(isFrame(resources::badgeFrameName(n, false)));
        EXPECT_TRUE(isFrame(resources::badgeFrameName(n, true)));
    }
}

TEST(ResourceInventoryTest, LookupsOutsideTheirRangeAreEmpty) {
    // A name lookup reports a miss with an empty string. EXPECT_STREQ also fails on a null
    // pointer, so returning null would not pass.
    for (const char* name :
         {resources::enemyFrameName(-1), resources::enemyFrameName(18), resources::bulletFrameName(-1),
          resources::bulletFrameName(21), resources::explosionFrameName(1, 0),
          resources::explosionFrameName(1, 12), resources::explosionFrameName(2, 10),
          resources::explosionFrameName(4, 1), resources::planetFrameName(0, false),
          resources::planetFrameName(17, true), resources::badgeFrameName(11, false),
          resources::coinFrameName(5), resources::probeFrameName(15), resources::rockFrameName(3)})
        EXPECT_STREQ(name, "");
    // Unlike the name lookups, findPicture reports a miss with null.
    EXPECT_EQ(resources::findPicture("no_such_picture.png"), nullptr);
    EXPECT_EQ(resources::explosionFrameCount(0), 0);
}

TEST(ResourceInventoryTest, NamesAreUnique) {
    // Pictures and sounds share one set, so a sound may not reuse a picture's name either.
    std::set<std::string_view> names;
    for (const resources::Picture& p : resources::kPictures)
        EXPECT_TRUE(names.insert(p.name).second) << p.name << " is listed twice";
    for (const resources::Sound& s : resources::kSounds)
        EXPECT_TRUE(names.insert(s.name).second) << s.name << " is listed twice";
}

TEST(ResourcePackFiles, SoundsAndFontsArePresentWithLicences) {
    // This overload of file_size throws when the file is missing, which fails the test as well.
    // The floor of 1000 bytes rules out empty and stub files.
    for (const resources::Sound& s : resources::kSounds)
        EXPECT_GT(fs::file_size(kPack / s.name), 1000u) << s.name;
    for (const resources::Font& f : resources::kFonts) {
        EXPECT_TRUE(fs::exists(kPack / f.name)) << f.name;
        EXPECT_TRUE(fs::exists(kPack / f.licence)) << f.licence;
    }
}

TEST(ResourcePackDeterminism, TwoRunsGiveIdenticalBytes) {
    // The process id keeps test runs side by side out of each other's files; the removal below
    // clears what an earlier process with the same id left.
    const fs::path root = fs::temp_directory_path() / ("qf_assetgen_" + std::to_string(::getpid()));
    fs::remove_all(root);
    ASSERT_TRUE(packtest::runGenerator(root / "a"));
    ASSERT_TRUE(packtest::runGenerator(root / "b"));
    // Both trees are read into memory, so the directories can be removed before an assertion has a
    // chance to leave the test.
    const auto a = packtest::readTree(root / "a");
    const auto b = packtest::readTree(root / "b");
    fs::remove_all(root);
    // Equal counts, together with finding each name of a in b, mean that b has no extra files.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        const auto it = b.find(name);
        ASSERT_NE(it, b.end()) << name << " missing from the second run";
        // Comparing inside EXPECT_TRUE keeps the raw file contents out of the failure message.
        EXPECT_TRUE(bytes == it->second) << name << " differs between runs";
    }
    // The build's own pack came from the same generator, so it matches too.
    const auto built = packtest::readTree(kPack);
    for (const auto& [name, bytes] : a) {
        const auto it = built.find(name);
        EXPECT_TRUE(it != built.end() && it->second == bytes) << name << " differs in the build's pack";
    }
}

// The web build's home-screen icons: square PNGs of the two sizes the manifest names, apart from
// the pack.
TEST(AppIcons, TwoSquareIconsOutsideThePack) {
    const fs::path dir = fs::temp_directory_path() / ("qf_icons_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // std::system passes the command to a shell, so the quotes hold paths with spaces together.
    const std::string command = std::string("'") + QF_ASSETGEN_EXE + "' --app-icons '" + dir.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (int size : {192, 512}) {
        const auto found = packtest::pngSize(dir / ("icon-" + std::to_string(size) + ".png"));
        ASSERT_TRUE(found) << size;
        EXPECT_EQ(*found, std::make_pair(size, size));
    }
    fs::remove_all(dir);
    EXPECT_FALSE(fs::exists(fs::path(kPack) / "icon-192.png"));
}

} // namespace
