#pragma once
// Sprite frames by name, loaded from texture atlases in the plist format.

#include "engine/render/SpriteFrame.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

/// The process-wide sprite-frame cache. Atlases are Apple-plist XML files with a `frames` dictionary
/// ({{x,y},{w,h}} rectangles with offset, rotated and sourceSize) and a `metadata` dictionary naming
/// the texture file.
class SpriteFrameCache {
  public:
    static SpriteFrameCache& getInstance();
    /// Loads every frame of an atlas; false (logged) when the file or its texture is missing or bad.
    bool addSpriteFramesWithFile(const std::string& plistFile);
    /// Adds one frame under a name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void addSpriteFrame(const Ptr<SpriteFrame>& frame, const std::string& name) {
        addSpriteFrame(frame.get(), name);
    }
    /// The frame of this name, or null (a miss is logged once per name).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasFrame(const std::string& name) const;
    void removeAll();
    size_t size() const { return frames_.size(); }

  private:
    std::unordered_map<std::string, Ptr<SpriteFrame>> frames_;
    mutable std::unordered_set<std::string> missesLogged_;
};

} // namespace engine
