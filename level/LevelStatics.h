#pragma once
// Puts every static of the level-play classes back to its construction value.
void ResetLevelStatics();
