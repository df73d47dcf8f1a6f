#pragma once
// What the player broke since start: walls burst, props fractured, panes
// shattered and cannon shots fired (the report's "destruction").
struct DestructionCount {
    // Defined beside the reset's registration, so whoever counts links it in.
    static int walls;
    static int props;
    static int panes;
    static int cannonShots;
    static void Reset() { walls = props = panes = cannonShots = 0; }
};
