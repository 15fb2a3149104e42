/*
 * Sets both indexes first, because startLevel() takes no arguments.
 */
#include "Src/ostrel/Board/StartLevelHud.h"

#include "Src/ostrel/Controller/OstrelMap.h"

void StartLevelHud::showSplashScreens()
{
    mMap.mEpisodeIndex = 0;
    mMap.mLevelIndex = 0;
    mMap.startLevel();
}
