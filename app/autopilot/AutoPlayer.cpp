/*
 * Chooses the pilot anew each frame, so control follows the running scene.
 */
#include "app/autopilot/AutoPlayer.h"

#include "app/autopilot/ScreenReader.h"

void AutoPlayer::step(uint64_t framesRun, engine::ReplayInput& input) {
    if (ScreenReader::battle())
        battle_.step(framesRun, input);
    else
        menu_.step(framesRun, input);
}
