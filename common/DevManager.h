#pragma once
// Developer switches. All are off in the shipped game; each names what it would change.

/// Stateless developer switches; every one returns false.
class DevManager {
  public:
    /// The single instance.
    static DevManager& getInstance();

    /// Contacts never cost the ship a life (read by Player::onContact).
    constexpr bool godMode() const { return false; }
    /// The physics world draws every shape (read by GameScene::createScene).
    constexpr bool debugDraw() const { return false; }
    /// Unlocks planets up to PLANET_16 at every menu start (read by the menu's init).
    constexpr bool unlockAllPlanet() const { return false; }
    /// The rate-app prompt follows every stage clear (read by GameScene::switchToStageClear).
    constexpr bool showRateApp() const { return false; }
    /// checkAllBadges stores all ten badges as earned (read by BadgeManager::checkAllBadges).
    constexpr bool showAllBadges() const { return false; }
    /// 5000 coins are earned at every menu start (read by the menu's init).
    constexpr bool richMode() const { return false; }

  private:
    DevManager() = default;
};
