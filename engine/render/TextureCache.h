#pragma once
// Loaded textures by file name, so each picture is decoded once.

#include "engine/render/Texture.h"

#include <string>
#include <unordered_map>

namespace engine {

/// The process-wide texture cache.
class TextureCache {
  public:
    static TextureCache& getInstance();
    /// The texture of an image file (found through Resources); null and a logged miss when absent.
    Texture* addImage(const std::string& fileName);
    /// A cached texture, or null.
    Texture* getTextureForKey(const std::string& fileName) const;
    void removeAllTextures();

  private:
    std::unordered_map<std::string, Ptr<Texture>> textures_;
};

} // namespace engine
