// GameScene: routing of physics contacts to the enemy, bullet and ship involved.

#include "battle/GameScene.h"

#include "combat/Bullet.h"
#include "combat/Enemy.h"
#include "combat/Player.h"
#include "engine/physics/PhysicsContact.h"

using namespace engine;

namespace {

Node* nodeOf(PhysicsShape* shape) {
    if (shape == nullptr || shape->getBody() == nullptr) return nullptr;
    return shape->getBody()->getNode();
}

/// Calls `T::onContact` on each side that is a T, A's first; kinds are found before any call.
template <class T> void routeTo(Node* a, Node* b) {
    T* first = dynamic_cast<T*>(a);
    T* second = dynamic_cast<T*>(b);
    if (first != nullptr) first->onContact(b);
    if (second != nullptr) second->onContact(a);
}

} // namespace

bool GameScene::onContactBegin(PhysicsContact& contact) {
    if (state != GAME_STATE_RUNNING) return true;
    // Owners may remove their nodes while handling the contact; hold both until routing ends.
    Ptr<Node> a(nodeOf(contact.getShapeA()));
    Ptr<Node> b(nodeOf(contact.getShapeB()));
    if (!a && !b) return true;
    routeTo<Enemy>(a, b);
    routeTo<Bullet>(a, b);
    routeTo<Player>(a, b);
    return true;
}
