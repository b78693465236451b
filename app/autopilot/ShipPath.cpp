/*
 * Counts battle frames, keeps the ship's screen position at a fixed interval and writes the points
 * as JSON. Points carry no frame number: their index gives it.
 */
#include "app/autopilot/ShipPath.h"

#include "app/autopilot/ScreenReader.h"
#include "battle/GameScene.h"
#include "combat/Player.h"

#include <cstdio>
#include <fstream>

void ShipPath::afterFrame() {
    GameScene* battle = ScreenReader::battle();
    Player* ship = Player::getInstance();
    if (!battle || !ship) return;
    // The count is tested before it rises, so frames 0, 6 and 12 give points 0, 1 and 2.
    if (battleFrames_++ % SAMPLE_FRAMES == 0)
        points_.push_back(ScreenReader::toScreen(*battle, ship->getPosition()));
}

std::string ShipPath::toJson() const {
    std::string out = "{\"every\":" + std::to_string(SAMPLE_FRAMES) + ",\"points\":[";
    char point[64];
    for (size_t i = 0; i < points_.size(); ++i) {
        std::snprintf(point, sizeof point, "%s[%.1f,%.1f]", i ? "," : "", double(points_[i].x),
                      double(points_[i].y));
        out += point;
    }
    return out + "]}";
}

bool ShipPath::save(const std::string& path) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << toJson() << "\n";
    // Flushing first brings a late write error into the result; a failed open also yields false.
    return bool(file.flush());
}
