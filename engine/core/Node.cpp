/*
 * Keeps a tree of nodes in which a parent holds its children by Ptr and each child points back
 * through parent_. Entering, leaving and cleanup go from a node down to its children, while world
 * transforms and displayed colours are worked out by following parent_ upwards. Actions, timers
 * and listeners are kept by the Director's services under the node's address, so pausing, resuming
 * and destroying a node must be passed on to them. Z-order changes only raise childrenDirty_; the
 * sort waits until the children are next drawn or listed.
 */
#include "engine/core/Node.h"

#include "engine/base/Log.h"
#include "engine/base/PortableMath.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

namespace {

// Insertion stamps shared by every node, so children of equal z-order keep the order they arrived in.
unsigned nextOrderOfArrival = 0;

uint8_t multiply(uint8_t a, uint8_t b) {
    // The division rounds down and 255 is neutral: 128 with 128 gives 16384 / 255 = 64, and 200
    // with 255 stays 200.
    return static_cast<uint8_t>(unsigned(a) * unsigned(b) / 255u);
}

Color3B multiply(const Color3B& a, const Color3B& b) {
    return {multiply(a.r, b.r), multiply(a.g, b.g), multiply(a.b, b.b)};
}

} // namespace

Ptr<Node> Node::create() {
    Ptr<Node> node(new Node());
    node->init();
    return node;
}

Node::Node() = default;

Node::~Node() {
    // A child held by another Ptr can outlive this node, so its back pointer must not be left
    // dangling.
    for (Ptr<Node>& child : children_) child->parent_ = nullptr;
    if (body_) {
        body_->leaveScene();
        body_->node_ = nullptr;
    }
    Director& director = Director::getInstance();
    // The scheduler knows this node by its address, so its entries have to go before the memory
    // does.
    director.getScheduler().unscheduleAllForTarget(this);
    if (sceneGraphListeners_ > 0) director.getEventDispatcher().removeEventListenersForTarget(this);
}

// Lifecycle calls may add or remove children, so they walk a copy of the list and skip children that
// left in the meantime.
template <class F> void Node::forEachChildSnapshot(F&& f) {
    if (children_.empty()) return;
    // The copied Ptrs also keep each child alive if a callback removes it during the walk.
    std::vector<Ptr<Node>> snapshot(children_);
    for (Ptr<Node>& child : snapshot) {
        if (child->parent_ == this) f(child.get());
    }
}

// --- hierarchy ------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    if (child) addChild(child, child->localZOrder_, child->tag_);
}

void Node::addChild(Node* child, int localZOrder) {
    if (child) addChild(child, localZOrder, child->tag_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    if (child->parent_ || child == this) {
        Log::print("[engine] addChild: node already has a parent; ignored");
        return;
    }
    child->localZOrder_ = localZOrder;
    child->tag_ = tag;
    // The new stamp puts the child after siblings of equal z-order. With z-orders 0, 5 in the
    // list, adding 5 needs no sort, while adding 3 marks the list dirty; a further 4 compares only
    // with that 3, but the flag is already set and stays so.
    child->orderOfArrival_ = ++nextOrderOfArrival;
    // Appending keeps the list sorted when the new child's z-order is not below the last one's.
    if (!children_.empty() && children_.back()->localZOrder_ > localZOrder) childrenDirty_ = true;
    children_.emplace_back(child);
    child->parent_ = this;
    // A child joining a running node enters at once. During a fade transitionFinished_ is still
    // false, so the child gets its second call later, when onEnterTransitionDidFinish walks the
    // tree.
    if (running_) {
        child->onEnter();
        if (transitionFinished_ && child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    // Keeps the child alive through its callbacks and after erase drops the list's reference.
    Ptr<Node> hold(child);
    // Exit and cleanup run while parent_ is still set, so the child can still reach its scene from
    // them. Without cleanup its actions and timers stay registered but paused, and resume if the
    // node enters again.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // Searched only now, because the callbacks above may have changed the list or already taken
    // the child out.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    child->parent_ = nullptr;
    children_.erase(it);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<Ptr<Node>> leaving;
    // Emptying the list first means that children added by the exit callbacks land in the fresh
    // list and are not removed by this loop.
    leaving.swap(children_);
    childrenDirty_ = false;
    for (Ptr<Node>& child : leaving) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // INVALID_TAG marks untagged nodes, so it matches none. Only direct children are searched, and
    // with duplicate tags the first in current list order wins.
    if (tag == INVALID_TAG) return nullptr;
    for (const Ptr<Node>& child : children_) {
        if (child->tag_ == tag) return child.get();
    }
    return nullptr;
}

const std::vector<Ptr<Node>>& Node::getChildren() {
    sortChildrenIfNeeded();
    return children_;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    // Null when the topmost ancestor is not a Scene, as in a subtree not yet added to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;
    localZOrder_ = z;
    // A changed z-order counts as a new arrival: if A and B share z-order 1 and A goes to 0 and
    // back to 1, A is then drawn after B. Setting the same value returns above and keeps the
    // place.
    orderOfArrival_ = ++nextOrderOfArrival;
    if (parent_) parent_->childrenDirty_ = true;
}

void Node::sortChildrenIfNeeded() {
    if (!childrenDirty_) return;
    // std::sort does not keep the order of equal elements, so the arrival stamp has to settle
    // ties.
    std::sort(children_.begin(), children_.end(), [](const Ptr<Node>& a, const Ptr<Node>& b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

// --- transform ------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
    if (body_) body_->nodeMoved();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}

void Node::setScale(float scale) {
    scaleX_ = scale;
    scaleY_ = scale;
}

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
}

void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    if (body_) body_->nodeMoved();
}

AffineTransform Node::getNodeToParentTransform() const {
    float sine = 0.0f;
    float cosine = 1.0f;
    if (rotation_ != 0.0f) {
        // The sine and cosine are recomputed only when the angle differs from the cached one; an
        // unrotated node skips both and uses exactly 0 and 1.
        if (rotation_ != cachedRotation_) {
            float radians = degreesToRadians(rotation_);
            PortableMath::sinCos(radians, cachedSin_, cachedCos_);
            cachedRotation_ = rotation_;
        }
        sine = cachedSin_;
        cosine = cachedCos_;
    }
    // Clockwise rotation in a y-up space: x' = x·cos + y·sin, y' = −x·sin + y·cos.
    AffineTransform t;
    // Scale applies before rotation. At 90 degrees with scale 1 the point (1, 0) maps to (0, -1),
    // a clockwise turn.
    t.a = cosine * scaleX_;
    t.b = -sine * scaleX_;
    t.c = sine * scaleY_;
    t.d = cosine * scaleY_;
    float ax = anchor_.x * contentSize_.width;
    float ay = anchor_.y * contentSize_.height;
    // The translation makes the anchor land on position_. For size 100 x 40, anchor (0.5, 0.5),
    // scale 2, no rotation and position (200, 100), the anchor is at (50, 20), so tx = 200 - 100 =
    // 100 and ty = 100 - 40 = 60.
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor multiplies from the left, so the node's own transform is applied first and the
    // root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getNodeToWorldTransform().inverse().apply(worldPoint);
}

Rect Node::getBoundingBox() const {
    // The box is in the parent's space and covers the node's content size only, not its children.
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- appearance -----------------------------------------------------------------------------

uint8_t Node::getDisplayedOpacity() const {
    // Follows the same rule as visit(): a parent that does not cascade cuts off its own opacity
    // and that of everything above it.
    if (parent_ && parent_->cascadeOpacity_) return multiply(opacity_, parent_->getDisplayedOpacity());
    return opacity_;
}

Color3B Node::getDisplayedColor() const {
    if (parent_ && parent_->cascadeColor_) return multiply(color_, parent_->getDisplayedColor());
    return color_;
}

// --- lifecycle ------------------------------------------------------------------------------

void Node::onEnter() {
    transitionFinished_ = false;
    // Set before the walk so that a child added by a callback is entered by addChild; the running_
    // test below then keeps a child removed and added again from entering twice.
    running_ = true;
    attachBodyToWorld();
    resume();
    forEachChildSnapshot([](Node* child) {
        if (!child->running_) child->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    forEachChildSnapshot([](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExit() {
    // Pausing leaves actions, timers and listeners registered, so a later onEnter can resume them;
    // cleanup() is what removes them.
    pause();
    running_ = false;
    if (body_) body_->leaveScene();
    forEachChildSnapshot([](Node* child) {
        if (child->running_) child->onExit();
    });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    if (sceneGraphListeners_ > 0)
        Director::getInstance().getEventDispatcher().removeEventListenersForTarget(this);
    forEachChildSnapshot([](Node* child) { child->cleanup(); });
}

void Node::pause() {
    // Remembered so that actions and timers added while the node is paused also start paused.
    paused_ = true;
    Director& director = Director::getInstance();
    director.getScheduler().pauseTarget(this);
    director.getActionManager().pauseTarget(this);
    if (sceneGraphListeners_ > 0) director.getEventDispatcher().pauseEventListenersForTarget(this);
}

void Node::resume() {
    paused_ = false;
    Director& director = Director::getInstance();
    director.getScheduler().resumeTarget(this);
    director.getActionManager().resumeTarget(this);
    if (sceneGraphListeners_ > 0) director.getEventDispatcher().resumeEventListenersForTarget(this);
}

// --- actions --------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    Director::getInstance().getActionManager().addAction(action, this, paused_);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (action) Director::getInstance().getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance().getActionManager().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    Director::getInstance().getActionManager().removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance().getActionManager().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

// --- timers ---------------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    Scheduler& scheduler = Director::getInstance().getScheduler();
    scheduler.scheduleUpdate(this, priority);
    // The registration call takes no paused state, so it is applied right after; the same holds in
    // schedule().
    if (paused_) scheduler.pauseTarget(this);
}

void Node::unscheduleUpdate() {
    Director::getInstance().getScheduler().unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Scheduler& scheduler = Director::getInstance().getScheduler();
    scheduler.schedule(std::move(callback), this, interval, repeat, delay, key);
    if (paused_) scheduler.pauseTarget(this);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance().getScheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance().getScheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance().getScheduler().unscheduleAllForTarget(this);
}

// --- physics --------------------------------------------------------------------------------

void Node::attachBody(NodeBody* body, PhysicsBody* physicsBody) {
    if (body == body_.get()) return;
    if (body_) {
        body_->leaveScene();
        body_->node_ = nullptr;
        body_.reset();
        physicsBody_ = nullptr;
    }
    if (!body) return;
    // A body belongs to one node at a time, so its former node gives it up before this one takes
    // it.
    if (body->node_) body->node_->setPhysicsBody(nullptr);
    body_ = Ptr<NodeBody>(body);
    physicsBody_ = physicsBody;
    body->node_ = this;
    // For a node that is not running, onEnter does this later.
    if (running_) attachBodyToWorld();
}

void Node::attachBodyToWorld() {
    if (!body_) return;
    if (Scene* scene = getScene()) body_->enterScene(*scene);
}

// --- drawing --------------------------------------------------------------------------------

void Node::visit(const DrawContext& parentContext) {
    if (!visible_) return;
    DrawContext context;
    context.renderer = parentContext.renderer;
    context.transform = parentContext.transform * getNodeToParentTransform();
    context.opacity = multiply(opacity_, parentContext.opacity);
    context.color = multiply(color_, parentContext.color);

    sortChildrenIfNeeded();
    DrawContext childContext = context;
    // Children then start from full opacity, so neither this node's value nor its ancestors'
    // reaches them; colour works the same way with white.
    if (!cascadeOpacity_) childContext.opacity = 255;
    if (!cascadeColor_) childContext.color = Color3B::WHITE;

    // Children below z-order 0 are drawn behind this node, the rest in front of it.
    size_t i = 0;
    // Relies on the sort above, as it stops at the first child that is not negative. With z-orders
    // -1, 0, 2 the order is -1, this node, 0, 2, the second loop going on from the same index.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(childContext);
    draw(context);
    for (; i < children_.size(); ++i) children_[i]->visit(childContext);
}

} // namespace engine
