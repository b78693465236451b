/*
 * Fills a map from picture names to drawing functions, family by family, and runs the stored
 * function on each request, so a picture is drawn anew every time.
 */
#include "tools/assetgen/ArtBook.h"

namespace assetgen {

ArtBook ArtBook::standard() {
    ArtBook book;
    addShipArt(book);
    addEnemyArt(book);
    addProjectileArt(book);
    addEffectArt(book);
    addHudArt(book);
    addMenuArt(book);
    addPlanetArt(book);
    addBadgeArt(book);
    return book;
}

void ArtBook::add(const std::string& name, Painter painter) {
    painters_[name] = std::move(painter);
}

Image ArtBook::paint(const std::string& name) const {
    const auto it = painters_.find(name);
    return it == painters_.end() ? Image() : it->second();
}

} // namespace assetgen
