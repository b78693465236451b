#pragma once
// A running scene with a physics world, a layer at the origin and a recording contact listener.

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

/// Masks of one body: category, collision and contact-test.
struct BodyMasks {
    uint32_t category = 1, collision = 0, contactTest = 0;
};

class PhysicsFixture : public ::testing::Test {
  protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override {
        engine::Director::getInstance().reset();
        scene = engine::Scene::createWithPhysics();
        world = scene->getPhysicsWorld();
        world->setGravity({0, 0});
        layer = engine::Layer::create();
        scene->addChild(layer);
        engine::Director::getInstance().runWithScene(scene);
        listener = engine::EventListenerPhysicsContact::create();
        listener->onContactBegin = [this](engine::PhysicsContact& contact) {
            engine::Node* a = contact.getShapeA()->getBody()->getNode();
            engine::Node* b = contact.getShapeB()->getBody()->getNode();
            contacts.emplace_back(a, b);
            return onContact ? onContact(contact) : true;
        };
        engine::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);
    }

    void TearDown() override { engine::Director::getInstance().reset(); }

    /// A node at `position` on the layer with a circle body of `radius` and these masks.
    engine::Node* addCircle(const engine::Vec2& position, float radius, const BodyMasks& masks,
                            bool dynamic = true) {
        return addNode(position, engine::PhysicsBody::createCircle(radius), masks, dynamic);
    }

    engine::Node* addBox(const engine::Vec2& position, const engine::Size& size, const BodyMasks& masks,
                         bool dynamic = true) {
        return addNode(position, engine::PhysicsBody::createBox(size), masks, dynamic);
    }

    engine::Node* addNode(const engine::Vec2& position, engine::Ptr<engine::PhysicsBody> body,
                          const BodyMasks& masks, bool dynamic) {
        engine::Ptr<engine::Node> node = engine::Node::create();
        node->setPosition(position);
        body->setCategoryBitmask(masks.category);
        body->setCollisionBitmask(masks.collision);
        body->setContactTestBitmask(masks.contactTest);
        body->setDynamic(dynamic);
        node->setPhysicsBody(body);
        layer->addChild(node);
        return node;
    }

    /// Runs frames through the Director (actions, then the physics step).
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine::Director::getInstance().mainLoop(FRAME);
    }

    /// How many delivered contacts joined these two nodes (either order).
    int contactsBetween(const engine::Node* a, const engine::Node* b) const {
        int n = 0;
        for (const auto& [x, y] : contacts)
            if ((x == a && y == b) || (x == b && y == a)) ++n;
        return n;
    }

    engine::Ptr<engine::Scene> scene;
    engine::PhysicsWorld* world = nullptr;
    engine::Ptr<engine::Layer> layer;
    engine::Ptr<engine::EventListenerPhysicsContact> listener;
    /// Node pairs of every delivered contact-begin, in order.
    std::vector<std::pair<engine::Node*, engine::Node*>> contacts;
    /// Optional reaction to a contact; its result is the listener's.
    std::function<bool(engine::PhysicsContact&)> onContact;
};
