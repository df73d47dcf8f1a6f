#pragma once
// What the player broke since start: walls burst, props fractured, panes
// shattered and cannon shots fired (the report's "destruction").
struct DestructionCount {
    static inline int walls = 0;
    static inline int props = 0;
    static inline int panes = 0;
    static inline int cannonShots = 0;
    static void Reset() { walls = props = panes = cannonShots = 0; }
};
