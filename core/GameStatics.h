#pragma once
// Puts every static of the game back to its construction value, as a fresh
// process would have it (tests call this between cases).
void ResetGameStatics();
