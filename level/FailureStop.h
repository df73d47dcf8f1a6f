#pragma once
// What the failure triggers do to the player the moment a level is lost: the
// level is marked failed, the warnings and driving buttons go, the car stops.
void StopPlayerForFailure();
