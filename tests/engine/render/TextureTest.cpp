// A texture that goes away while a renderer still has a handle on it asks that renderer to free it.
#include "engine/render/Texture.h"
#include "engine/core/EngineTestSupport.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

/// Records the textures it is asked to release.
class ReleaseRecorder : public RecordingRenderer {
  public:
    void releaseTexture(Texture* texture) override { released.push_back(texture); }
    std::vector<Texture*> released;
};

class TextureTest : public EngineTest {};

} // namespace

TEST_F(TextureTest, GoingAwayWithAHandleAsksTheRendererThatMadeIt) {
    ReleaseRecorder owner, attached;
    director().setRenderer(&attached);
    int handle = 0;
    Ptr<Texture> texture = Texture::createWithPixels(1, 1, {1, 2, 3, 4});
    texture->setBackendHandle(&handle, &owner);
    EXPECT_EQ(texture->getBackendOwner(), &owner);
    Texture* gone = texture.get();
    texture.reset();
    EXPECT_EQ(owner.released, std::vector<Texture*>{gone});
    EXPECT_TRUE(attached.released.empty()); // the Director's renderer holds nothing of it
}

TEST_F(TextureTest, ClearedHandleAsksNoRenderer) {
    ReleaseRecorder owner;
    director().setRenderer(&owner);
    int handle = 0;
    Ptr<Texture> texture = Texture::createWithPixels(1, 1, {1, 2, 3, 4});
    texture->setBackendHandle(&handle, &owner);
    texture->setBackendHandle(nullptr, &owner);
    EXPECT_EQ(texture->getBackendOwner(), nullptr);
    texture.reset();
    EXPECT_TRUE(owner.released.empty());
}
