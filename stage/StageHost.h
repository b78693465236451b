#pragma once
// What the stage script asks of the battle layer besides being the node it runs on.

/// Implemented by the battle layer (GameScene). The stage manager runs its actions on the layer and adds
/// its labels to it; it reaches these two HUD measures through this interface (read as 0 when the node
/// it is handed does not implement it).
class StageHost {
  public:
    /// Height of the top HUD bar's bounding box, scene units (0 when there is none).
    virtual float getTopBgHeight() = 0;
    /// Y of the special-weapon button's position, scene units (0 when there is none).
    virtual float getSpecialButtonYPosition() = 0;

  protected:
    ~StageHost() = default;
};
