#pragma once
// Small helpers of the vehicle package: an audio-source factory and bounds
// lookups over an object and its children.
#include <string>

#include "platform/Math.h"

class GameObject;
class AudioSource;
class MeshFilter;
struct AudioClip;

// A child object named `name` under `parent` holding a configured source.
// With destroyAfterFinished the child goes once the clip's length has passed
// (game time); a looping source is never destroyed that way.
AudioSource* NewAudioSource(GameObject* parent, std::string name, float minDistance, float maxDistance,
                            float volume, AudioClip* clip, bool loop, bool playNow,
                            bool destroyAfterFinished);

// Centre of the combined renderer bounds of the object and its children; the
// object's position when nothing renders.
Vector3 GetBoundsCenter(GameObject* go);

// The mesh filter (on the object or a child) whose mesh has the largest bounds.
MeshFilter* GetBiggestMesh(GameObject* go);
