#pragma once
// The scene-graph node: transform, hierarchy, colour, actions, timers and lifecycle.

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/core/NodeBody.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class PhysicsBody;
class Renderer;
class Scene;

/// Everything the renderer needs to draw one node: its node-to-screen transform and the
/// opacity and colour it shows after cascading.
struct DrawContext {
    Renderer* renderer = nullptr;
    AffineTransform transform; ///< node space to screen pixels
    uint8_t opacity = 255;
    Color3B color = Color3B::WHITE;
};

/// A node of the scene graph. Children are ordered by local z-order, then by insertion.
/// Rotation is in degrees, clockwise positive. The anchor point (0..1 of the content size) is the
/// point that sits at the node's position and about which it scales and rotates.
class Node : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;
    static constexpr unsigned REPEAT_FOREVER = 0xffffffffu;

    static Ptr<Node> create();
    virtual bool init() { return true; }

    // --- hierarchy -------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    /// The Ptr forms take a fresh object straight from its create() (the node then holds it).
    template <class U> void addChild(const Ptr<U>& child) { addChild(child.get()); }
    template <class U> void addChild(const Ptr<U>& child, int localZOrder) {
        addChild(child.get(), localZOrder);
    }
    template <class U> void addChild(const Ptr<U>& child, int localZOrder, int tag) {
        addChild(child.get(), localZOrder, tag);
    }
    /// Removes a child; with clean-up its actions, timers and listeners stop (recursively).
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    /// First child with this tag, or null.
    Node* getChildByTag(int tag) const;
    /// Children in drawing order (z-order, then insertion).
    const std::vector<Ptr<Node>>& getChildren();
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    /// The scene this node is in, or null when it is not attached to one.
    Scene* getScene() const;

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getLocalZOrder() const { return localZOrder_; }
    void setLocalZOrder(int z);

    // --- transform -------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    /// Anchor point as a fraction of the content size; (0.5, 0.5) is the centre.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    /// The uniform scale; when x and y differ this is the x scale.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Rotation in degrees, clockwise positive.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    /// Transform from this node's space to its parent's.
    AffineTransform getNodeToParentTransform() const;
    /// Transform from this node's space to world (scene) space.
    AffineTransform getNodeToWorldTransform() const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    /// Axis-aligned bounds of the content rectangle in the parent's space (anchor, scale, rotation).
    Rect getBoundingBox() const;

    // --- appearance ------------------------------------------------------------------------
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    /// Opacity 0–255.
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    /// Opacity after multiplying in the parent's when cascading is on.
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- lifecycle -------------------------------------------------------------------------
    /// Called when the node (or an ancestor) joins the running scene.
    virtual void onEnter();
    /// Called after the scene's entry transition has ended (or at once without one).
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    /// Stops actions and timers and drops the node's event listeners, recursively.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- actions ---------------------------------------------------------------------------
    /// Starts an action on this node; returns it.
    Action* runAction(Action* action);
    template <class U> Action* runAction(const Ptr<U>& action) { return runAction(action.get()); }
    void stopAllActions();
    void stopAction(Action* action);
    /// Stops the first running action with this tag.
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    /// First running action with this tag, or null.
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- timers ----------------------------------------------------------------------------
    /// Calls update(dt) every frame, in priority order (lower first) across targets.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    /// The per-frame callback enabled by scheduleUpdate; dt in seconds.
    virtual void update(float dt) { (void)dt; }
    /// Calls `callback` every `interval` seconds (0 = every frame), `repeat` more times after the
    /// first (REPEAT_FOREVER for no end), starting after `delay`. A key names the timer.
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key) {
        schedule(std::move(callback), interval, REPEAT_FOREVER, 0.0f, key);
    }
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
        schedule(std::move(callback), 0.0f, 0, delay, key);
    }
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    /// Stops every timer of this node, including the per-frame update.
    void unscheduleAllCallbacks();
    /// Pauses this node's actions, timers and scene-graph listeners. A node that is not running is
    /// paused too: actions and timers started on it wait until it enters the running scene.
    virtual void pause();
    virtual void resume();

    // --- physics ---------------------------------------------------------------------------
    /// Attaches a body (replacing any earlier one); the node's position and rotation drive it and
    /// its motion moves the node. The body is in the scene's physics world while the node is running
    /// in a scene made with createWithPhysics. The node reaches the body only through NodeBody; the
    /// templates keep the caller's PhysicsBody (engine/physics/PhysicsBody.h) for getPhysicsBody.
    template <class Body> void setPhysicsBody(Body* body) { attachBody(body, body); }
    template <class Body> void setPhysicsBody(const Ptr<Body>& body) { attachBody(body.get(), body.get()); }
    void setPhysicsBody(std::nullptr_t) { attachBody(nullptr, nullptr); }
    PhysicsBody* getPhysicsBody() const { return physicsBody_; }

    // --- drawing ---------------------------------------------------------------------------
    /// Draws this node and its children (called by the Director).
    void visit(const DrawContext& parentContext);
    /// Draws this node's own content; the default draws nothing.
    virtual void draw(const DrawContext& context) { (void)context; }

    /// Order key of insertion (used for stable z-ordering).
    unsigned getOrderOfArrival() const { return orderOfArrival_; }

  protected:
    Node();
    ~Node() override;

  private:
    void sortChildrenIfNeeded();
    void setParent(Node* parent) { parent_ = parent; }
    void attachBody(NodeBody* body, PhysicsBody* physicsBody);
    void attachBodyToWorld();
    template <class F> void forEachChildSnapshot(F&& f);
    friend class PhysicsWorld;
    friend class EventDispatcher;

    Node* parent_ = nullptr;
    std::vector<Ptr<Node>> children_;
    bool childrenDirty_ = false;
    int tag_ = INVALID_TAG;
    std::string name_;
    int localZOrder_ = 0;
    unsigned orderOfArrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::WHITE;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    bool running_ = false;
    bool transitionFinished_ = false;
    /// True while not running or paused: new actions and timers start paused.
    bool paused_ = true;
    Ptr<NodeBody> body_;
    PhysicsBody* physicsBody_ = nullptr; ///< body_ as the physics module's type

    // Rotation's sine and cosine, recomputed only when the rotation changes.
    mutable float cachedRotation_ = 0.0f;
    mutable float cachedSin_ = 0.0f;
    mutable float cachedCos_ = 1.0f;

    // Bookkeeping of the event dispatcher: scene-graph listeners on this node and the node's place in
    // the drawing order during a dispatch.
    int sceneGraphListeners_ = 0;
    unsigned eventOrder_ = 0;
};

} // namespace engine
