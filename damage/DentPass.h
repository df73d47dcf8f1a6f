#pragma once
// Which arithmetic and bookkeeping a dent, a deformation step and a repair
// step take. All three land dents in the same places with the same depths, up
// to float rounding; the last two agree with each other bit for bit.
enum class DentPass {
    // The plain reference: every vertex scanned, each offset taken from car
    // space to the world and back, whole vertex arrays copied each step.
    Literal,
    // Every vertex scanned, the offset applied in car space at once.
    CarSpaceScan,
    // Only the vertices near the contact, or still on their way (the game's).
    Indexed,
};
