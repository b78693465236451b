#pragma once
// The book of painters: one drawing function per picture name of the inventory.

#include "tools/assetgen/Image.h"

#include <functional>
#include <map>
#include <string>

namespace assetgen {

/// Draws one picture.
using Painter = std::function<Image()>;

/// Maps picture names to the painters that draw them.
class ArtBook {
  public:
    /// The book with every painter of the game registered.
    static ArtBook standard();

    /// Registers the painter of a name (a later registration replaces an earlier one).
    void add(const std::string& name, Painter painter);
    /// True when a painter exists for the name.
    bool has(const std::string& name) const { return painters_.count(name) != 0; }
    /// Draws the picture of that name; an empty image when none is registered.
    Image paint(const std::string& name) const;

  private:
    std::map<std::string, Painter> painters_;
};

// Each art family registers its painters.
void addShipArt(ArtBook& book);
void addEnemyArt(ArtBook& book);
void addProjectileArt(ArtBook& book);
void addEffectArt(ArtBook& book);
void addHudArt(ArtBook& book);
void addMenuArt(ArtBook& book);
void addPlanetArt(ArtBook& book);
void addBadgeArt(ArtBook& book);

} // namespace assetgen
