#pragma once
// The coin and gem reward of one level index.
struct LevelData {
    int goldReward = 0;
    int gemReward = 0;
};
