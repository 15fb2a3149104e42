#pragma once

// The record of one played level in one mode, as the progress store keeps it.
class LevelResult
{
public:
    // The level's score.
    int getTotal() const { return mKills + mHealthBonus; }

    int mKills = 0;       // the kill money
    int mCombo = 0;       // the combo bonus
    int mHealthBonus = 0; // the lives bonus
    int mGems = 0;
    int mStars = 0;
    int mHigh = 0; // the best total
    int mMode = 0;
};
