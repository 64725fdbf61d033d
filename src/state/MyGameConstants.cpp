/*
 * Returns the shared run values to their header initialisers; keep both lists equal.
 */
#include "state/MyGameConstants.h"

void MyGameConstants::resetForNewRun() {
    currentLevel = 0;
    currentTask = 0;
    isPickingUp = false;
    stickers = 0;
    paints = 0;
    toolInHand = 0;
    RateUs = "RateUs";
    checkPointsPassed = 0;
    textureNo = 0;
    textureNofemale = 0;
}
