#include "app/debug/DebugFigures.h"

#include "combat/BulletManager.h"
#include "combat/EnemyField.h"
#include "combat/Player.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "stage/StageManager.h"

#include <cstdio>

using namespace engine;

namespace {

int countNodes(Node& node) {
    int count = 1;
    // Children are sorted by z-order and arrival, a total order: sorting here changes nothing.
    for (const auto& child : node.getChildren()) count += countNodes(*child);
    return count;
}

/// The wave being played and the stretch of the list it was scheduled from.
void readStage(DebugFigures& f) {
    StageManager* stage = StageManager::getInstance();
    f.planet = stage->currentPlanet;
    f.infinityRound = stage->infinityRound;
    f.waveCount = stage->waveCount;
    // waveIndex counts the markers that have fired; until a wave's marker fires it is the one playing.
    f.wave = stage->waitingForWaveEnd ? stage->waveIndex : stage->waveIndex + 1;
    if (f.waveCount > 0 && f.wave > f.waveCount) f.wave = f.waveCount;
    if (f.planet < 0 || f.planet >= StageManager::kSpawnListCount) return;
    const std::vector<ObjectSpawn>& list = stage->spawnLists[f.planet];
    f.listSize = static_cast<int>(list.size());
    int markers = 0;
    f.firstEntry = 0;
    f.lastEntry = f.listSize - 1;
    for (int i = 0; i < f.listSize; ++i) {
        if (!list[i].isWaveMarker()) continue;
        ++markers;
        if (markers == f.wave - 1) f.firstEntry = i + 1;
        if (markers == f.wave) {
            f.lastEntry = i;
            break;
        }
    }
}

std::string planetName(const DebugFigures& f) {
    if (f.planet == PLANET_INFINITY) return "infinity, round " + std::to_string(f.infinityRound);
    return "planet " + std::to_string(static_cast<int>(f.planet) + 1);
}

} // namespace

DebugFigures DebugFigures::read() {
    DebugFigures f;
    Director& director = Director::getInstance();
    if (Scene* scene = director.getRunningScene()) {
        f.nodes = countNodes(*scene);
        if (PhysicsWorld* world = scene->getPhysicsWorld()) f.bodies = world->getBodyCount();
    }
    f.actions = static_cast<int>(director.getActionManager().getRunningActionCount());
    if (Renderer* renderer = director.getRenderer()) {
        f.drawCalls = renderer->getDrawCallCount();
        f.triangles = renderer->getTriangleCount();
    }
    // The game's singletons are read only during a run: the view must not be the one to create them.
    f.inRun = Player::getInstance() != nullptr;
    if (!f.inRun) return f;
    f.enemies = static_cast<int>(EnemyField::getInstance().enemies.size());
    const BulletManager& bullets = BulletManager::getInstance();
    f.bullets = static_cast<int>(bullets.getPlayerBullets().size() + bullets.getEnemyBullets().size());
    readStage(f);
    return f;
}

std::string DebugFigures::describe() const {
    char text[512];
    int n =
        std::snprintf(text, sizeof text,
                      "nodes %d  bodies %d  actions %d\nenemies %d  bullets %d\ndraw calls %d  triangles %d",
                      nodes, bodies, actions, enemies, bullets, drawCalls, triangles);
    std::string out(text, static_cast<size_t>(n > 0 ? n : 0));
    if (!inRun) return out + "\nno run";
    std::snprintf(text, sizeof text, "\n%s  wave %d/%d\nspawn list %d-%d of %d", planetName(*this).c_str(),
                  wave, waveCount, firstEntry, lastEntry, listSize);
    return out + text;
}
