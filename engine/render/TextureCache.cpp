#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/base/Resources.h"

namespace engine {

// Never destroyed, like the Director: textures must not die after the renderer they were uploaded to.
TextureCache& TextureCache::getInstance() {
    static TextureCache* instance = new TextureCache();
    return *instance;
}

Texture* TextureCache::addImage(const std::string& fileName) {
    if (Texture* cached = getTextureForKey(fileName)) return cached;
    std::string path = Resources::fullPathFor(fileName);
    if (path.empty()) {
        Log::warn("[texture] image not found: %s", fileName.c_str());
        return nullptr;
    }
    // Keyed by the resolved path too, so one file reached under two names decodes once.
    if (Texture* cached = getTextureForKey(path)) {
        textures_[fileName] = Ptr<Texture>(cached);
        return cached;
    }
    Ptr<Texture> texture = Texture::createFromFile(path);
    if (!texture) return nullptr;
    textures_[path] = texture;
    textures_[fileName] = texture;
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& fileName) const {
    auto it = textures_.find(fileName);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeAllTextures() {
    std::unordered_map<std::string, Ptr<Texture>> dropped;
    dropped.swap(textures_);
}

} // namespace engine
