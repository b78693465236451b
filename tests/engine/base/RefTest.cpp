// A Ptr adopts a raw pointer only when asked, and never hands one out from a temporary, so
// `Thing* raw = Thing::create();` (an object freed at once) does not compile.

#include "engine/core/ActionComposite.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace engine;

static_assert(!std::is_convertible_v<Node*, Ptr<Node>>, "adopting a raw pointer must be explicit");
// is_constructible also accepts explicit constructors, which is_convertible above does not;
// together the two lines pin down that adoption works but has to be spelled out.
static_assert(std::is_constructible_v<Ptr<Node>, Node*>);
static_assert(std::is_convertible_v<std::nullptr_t, Ptr<Node>>);
static_assert(!std::is_convertible_v<Ptr<Node>&&, Node*>, "a temporary Ptr must not lend its pointer");
static_assert(!std::is_convertible_v<Ptr<Sprite>&&, Node*>);
// A named Ptr may lend its pointer because it goes on holding the object after the expression
// ends.
static_assert(std::is_convertible_v<Ptr<Node>&, Node*>);
static_assert(std::is_convertible_v<const Ptr<Node>&, Node*>);
static_assert(std::is_convertible_v<Ptr<Sprite>&, Node*>);
static_assert(std::is_convertible_v<Ptr<Sprite>, Ptr<Node>>);
static_assert(std::is_convertible_v<const Ptr<Sprite>&, Ptr<Node>>);
static_assert(!std::is_convertible_v<Ptr<Node>, Ptr<Sprite>>);

TEST(RefTest, FreshObjectsPassedStraightFromCreateAreHeld) {
    Ptr<Node> parent = Node::create();
    parent->addChild(Sprite::create());
    ASSERT_EQ(parent->getChildrenCount(), 1u);
    // One hold is left, the parent's: the temporary from create() has released its own by now.
    EXPECT_EQ(parent->getChildren().front()->getReferenceCount(), 1);

    // A raw pointer is enough here because the node holds the running action, as the count of 1
    // below shows.
    Action* action =
        parent->runAction(Sequence::create({MoveBy::create(1, {1, 0}), MoveBy::create(1, {0, 1})}));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getReferenceCount(), 1);
}

TEST(RefTest, ExplicitAdoptionTakesOneHoldAndLetsGoOnce) {
    Ptr<Node> node = Node::create();
    Node* raw = node;
    // Adoption adds a hold to the one `node` already has, giving 2. Resetting `second` returns
    // exactly that one, so the object survives.
    Ptr<Node> second(raw);
    EXPECT_EQ(raw->getReferenceCount(), 2);
    second.reset();
    EXPECT_EQ(raw->getReferenceCount(), 1);
    EXPECT_TRUE(node);
    EXPECT_FALSE(Ptr<Node>());
}
