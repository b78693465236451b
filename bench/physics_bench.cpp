// One physics step of a crowded battle: 2,000 dynamic circles piled in a walled field, pushing one
// another under the battle's gravity, while 1,000 contact-only bullets sweep up through them.

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

constexpr float WIDTH = 1100, HEIGHT = 1156;
constexpr int CIRCLES = 2000, BULLETS = 1000;
constexpr int COLUMNS = 50;
constexpr float CIRCLE_RADIUS = 10, BULLET_RADIUS = 4;
constexpr float FRAME = 1.0f / 60.0f;
constexpr float BULLET_STEP = 12; // scene units per frame, as a bullet's move action would
// Bodies as the battle masks them: enemies push each other and are pushed by orbs (here the walls);
// bullets only report.
constexpr uint32_t PLAYER_BULLET = 2, ENEMY = 4, ORB = 32;

Ptr<PhysicsBody> makeBody(Ptr<PhysicsBody> body, uint32_t category, uint32_t collision,
                          uint32_t contactTest) {
    body->setCategoryBitmask(category);
    body->setCollisionBitmask(collision);
    body->setContactTestBitmask(contactTest);
    return body;
}

/// The shared scene, settled for two seconds before it is measured.
class CrowdedField {
  public:
    CrowdedField() {
        Director& director = Director::getInstance();
        director.reset();
        scene_ = Scene::createWithPhysics();
        world_ = scene_->getPhysicsWorld();
        world_->setGravity({0, -30});
        layer_ = Layer::create();
        scene_->addChild(layer_);
        addWalls();
        addCircles();
        addBullets();
        director.runWithScene(scene_);
        Ptr<EventListenerPhysicsContact> listener = EventListenerPhysicsContact::create();
        listener->onContactBegin = [this](PhysicsContact&) {
            ++contacts_;
            return true;
        };
        director.getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);
        for (int i = 0; i < 120; ++i) frame();
        contacts_ = 0;
    }
    ~CrowdedField() { Director::getInstance().reset(); }

    /// One frame: bullets move by their actions' step, then the world steps.
    void frame() {
        for (Node* bullet : bullets_) {
            float y = bullet->getPositionY() + BULLET_STEP;
            bullet->setPositionY(y > HEIGHT ? y - HEIGHT : y);
        }
        world_->step(FRAME);
    }
    long contacts() const { return contacts_; }
    int bodies() const { return world_->getBodyCount(); }

  private:
    void addStatic(const Vec2& position, const Size& size) {
        Ptr<Node> wall = Node::create();
        wall->setPosition(position);
        Ptr<PhysicsBody> body = makeBody(PhysicsBody::createBox(size), ORB, ENEMY, 0);
        body->setDynamic(false);
        wall->setPhysicsBody(body);
        layer_->addChild(wall);
    }
    void addWalls() {
        addStatic({WIDTH / 2, -20}, {WIDTH, 40});
        addStatic({-20, HEIGHT / 2}, {40, HEIGHT * 2});
        addStatic({WIDTH + 20, HEIGHT / 2}, {40, HEIGHT * 2});
    }
    void addCircles() {
        const float spacing = WIDTH / COLUMNS;
        for (int i = 0; i < CIRCLES; ++i) {
            Ptr<Node> node = Node::create();
            // Odd rows shift half a spacing so the pile does not stand in neat columns.
            int row = i / COLUMNS;
            float x = (i % COLUMNS + 0.5f + (row % 2) * 0.25f) * spacing;
            node->setPosition(x, CIRCLE_RADIUS + row * spacing);
            Ptr<PhysicsBody> body =
                makeBody(PhysicsBody::createCircle(CIRCLE_RADIUS), ENEMY, PLAYER_BULLET | ENEMY | ORB, 3);
            body->setMass(100);
            node->setPhysicsBody(body);
            layer_->addChild(node);
        }
    }
    void addBullets() {
        for (int i = 0; i < BULLETS; ++i) {
            Ptr<Node> node = Node::create();
            node->setPosition((i % 100 + 0.5f) * WIDTH / 100, (i / 100) * HEIGHT / 10);
            Ptr<PhysicsBody> body =
                makeBody(PhysicsBody::createCircle(BULLET_RADIUS), PLAYER_BULLET, 0, ENEMY | ORB);
            body->setGravityEnable(false);
            node->setPhysicsBody(body);
            layer_->addChild(node);
            bullets_.push_back(node);
        }
    }

    Ptr<Scene> scene_;
    PhysicsWorld* world_ = nullptr;
    Ptr<Layer> layer_;
    std::vector<Node*> bullets_;
    long contacts_ = 0;
};

void BM_Step2000CirclesAnd1000Bullets(benchmark::State& state) {
    CrowdedField field;
    for (auto _ : state) field.frame();
    state.counters["bodies"] = field.bodies();
    state.counters["contacts_per_step"] = benchmark::Counter(
        double(field.contacts()) / double(state.iterations()), benchmark::Counter::kDefaults);
}
BENCHMARK(BM_Step2000CirclesAnd1000Bullets)->Unit(benchmark::kMillisecond);

} // namespace
