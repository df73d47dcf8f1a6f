#pragma once
// The outside services as a whole.
struct Services {
    // Back to a fresh process: pending answers dropped, listeners and state
    // cleared, settings and simulation knobs reread, the events file closed.
    // Tests call this between cases (the engine's own reset does not).
    static void Reset();
};
