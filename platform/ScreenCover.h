#pragma once
// Something drawn over the whole game from outside it: a full-screen advert.
// While it is up the game stands still (its clock does not advance and no
// fixed step runs; real time, real-time waits and the services go on), and
// the game's input reads nothing: keys, mouse and touches land on the cover.
// The time scale is left alone: pause and slow motion own it. The front end
// draws the cover and gives it the pointer; scripts' presses hit it too.
class ScreenCover {
public:
    static bool Up();
    // Safe from any thread; the ad networks raise and lower it with their slot.
    static void Set(bool up);
};
