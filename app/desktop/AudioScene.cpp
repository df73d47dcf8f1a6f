/*
 * Turns the live audio sources and car engines into voices with volume, pitch and pan already
 * worked out for the main camera's position. One-shots are found by comparing each source's
 * growing list with the count heard at the last Take, so Take has to run regularly and
 * MarkAllHeard moves those counts on without playing anything. Clips are loaded on first use,
 * converted to mono floats and kept by name for later voices.
 */
#include "app/desktop/AudioScene.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/vehicle/VehicleController.h"

namespace {
struct Ear {
    bool present = false;
    Vector3 position, right;
};

// Without a main camera present stays false, and Place then leaves the voice's volume and pan as
// they were.
Ear Listener() {
    Ear ear;
    if (Camera* cam = Camera::main()) {
        ear.present = true;
        ear.position = cam->transform()->position();
        ear.right = cam->transform()->right();
    }
    return ear;
}

// Distance fall-off and pan, blended in by how spatial the source is.
void Place(Voice& v, const Ear& ear, Vector3 at, float spatialBlend, float minDistance, float maxDistance) {
    if (!ear.present || spatialBlend <= 0) return;
    const Vector3 d = at - ear.position;
    const float distance = d.magnitude();
    // Full volume up to minDistance, then falling with the inverse of distance, and silent from
    // maxDistance on. With limits 6 and 150, a source 12 away gets 0.5.
    float fall = 1;
    if (distance >= maxDistance)
        fall = 0;
    else if (distance > minDistance)
        fall = minDistance / distance;
    const float blend = std::min(1.0f, spatialBlend);
    // Only the spatial share fades: a blend of 0.5 and a fall of 0.5 leave 0.75 of the volume.
    v.volume *= 1 - blend + blend * fall;
    // A source right at the ear has no direction, and normalising it would divide by zero, so its
    // pan is left alone.
    if (distance > 1e-3f) v.pan = 0.8f * blend * Vector3::Dot(d * (1 / distance), ear.right);
}

std::shared_ptr<const std::vector<float>> LoadWav(const std::string& path) {
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &bytes)) {
        Debug::LogWarning("sound " + path + ": " + SDL_GetError() + "; using a made-up sound");
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, Synth::kSampleRate) <
        0) {
        Debug::LogWarning("sound " + path + ": cannot convert: " + SDL_GetError());
        SDL_FreeWAV(data);
        return nullptr;
    }
    // SDL converts in place, so the buffer must hold the largest step of the conversion, which is
    // the input size times len_mult, not just the input.
    std::vector<Uint8> buf(static_cast<size_t>(bytes) * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::copy(data, data + bytes, buf.begin());
    SDL_FreeWAV(data);
    cvt.buf = buf.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Debug::LogWarning("sound " + path + ": cannot convert: " + SDL_GetError());
        return nullptr;
    }
    // len_cvt is only filled in by a conversion. When none was needed, the bytes are already in
    // the mixer's format and their own count holds.
    const int outBytes = cvt.needed ? cvt.len_cvt : static_cast<int>(bytes);
    auto samples = std::make_shared<std::vector<float>>(static_cast<size_t>(outBytes) / sizeof(float));
    std::memcpy(samples->data(), buf.data(), samples->size() * sizeof(float));
    return samples;
}
}  // namespace

std::shared_ptr<const std::vector<float>> AudioScene::SamplesOf(const std::string& clip) {
    auto it = samples_.find(clip);
    if (it != samples_.end()) return it->second;
    std::shared_ptr<const std::vector<float>> s;
    const std::string path = Paths::ContentPath("sounds/" + clip + ".wav");
    std::error_code ec;
    if (!clip.empty() && std::filesystem::is_regular_file(path, ec)) s = LoadWav(path);
    // A null result is stored too, so a missing or unreadable file costs one look at the disk and
    // at most one warning per clip name.
    samples_.emplace(clip, s);
    return s;
}

void AudioScene::MarkAllHeard() {
    for (AudioSource* src : Registry<AudioSource>::All())
        if (src->gameObject()) heardOneShots_[src->GetInstanceID()] = src->oneShots().size();
}

AudioSnapshot AudioScene::Take() {
    AudioSnapshot snap;
    snap.masterVolume = std::max(0.0f, AudioListener::volume);
    const Ear ear = Listener();

    // Built afresh from the sources met in this pass, so counts of destroyed sources drop out when
    // it replaces heardOneShots_.
    std::map<int, size_t> heard;
    // In scene order, as the mixer has always heard them.
    std::vector<AudioSource*> sources;
    for (AudioSource* src : Registry<AudioSource>::All())
        if (src->gameObject() && !src->destroyPending()) sources.push_back(src);
    std::sort(sources.begin(), sources.end(),
              [](const AudioSource* a, const AudioSource* b) { return SceneOrderLess(a, b); });
    for (AudioSource* src : sources) {
        const int id = src->GetInstanceID();
        const auto& shots = src->oneShots();
        // An inactive source plays nothing, and nothing it was asked meanwhile.
        if (!src->isActiveAndEnabled()) {
            // Counting the list as heard here keeps old one-shots from bursting out when the
            // source is enabled again.
            heard[id] = shots.size();
            continue;
        }
        const Vector3 at = src->transform()->position();
        // Sources made since the last look start at none heard, so a sound
        // played in the frame its object appeared is not lost.
        size_t& seen = heard[id] = heardOneShots_.count(id) ? heardOneShots_[id] : 0;
        // seen refers into heard, so the loop itself records the progress. With three shots and
        // one heard, the second and third become voices. Muted ones are passed over but still
        // counted, so unmuting does not replay them.
        for (; seen < shots.size(); ++seen) {
            if (src->mute) continue;
            Voice v;
            v.id = nextOneShotId_++;
            v.clip = shots[seen];
            v.kind = KindOfClip(v.clip);
            v.samples = SamplesOf(v.clip);
            v.volume = src->volume;
            v.pitch = src->pitch;
            Place(v, ear, at, src->spatialBlend, src->minDistance, src->maxDistance);
            snap.oneShots.push_back(std::move(v));
        }
        if (src->mute || !src->isPlaying() || !src->clip) continue;
        Voice v;
        // The instance id fills the upper half and the play count the lower, so a source that is
        // started again gets a new voice id while one that keeps playing holds its own.
        v.id = (static_cast<uint64_t>(static_cast<uint32_t>(id)) << 32) |
               static_cast<uint32_t>(src->playCount());
        v.clip = src->clip->name;
        v.kind = KindOfClip(v.clip);
        v.samples = SamplesOf(v.clip);
        v.volume = src->volume;
        v.pitch = src->pitch;
        v.loop = src->loop;
        v.length = src->clip->length;
        Place(v, ear, at, src->spatialBlend, src->minDistance, src->maxDistance);
        snap.playing.push_back(std::move(v));
    }
    heardOneShots_ = std::move(heard);

    // Car engines are state on the controller (pitch from the revs), not a source.
    struct Hum {
        VehicleController* car;
        float distance;
    };
    std::vector<Hum> engines;
    for (VehicleController* car : Registry<VehicleController>::All()) {
        if (!car->engineRunning || car->engineSoundVolume <= 0) continue;
        // With no camera every engine counts as distance 0, so the cap below still applies but no
        // longer picks by nearness.
        const float d = ear.present ? (car->transform()->position() - ear.position).magnitude() : 0.0f;
        engines.push_back({car, d});
    }
    std::sort(engines.begin(), engines.end(),
              [](const Hum& a, const Hum& b) { return a.distance < b.distance; });
    if (engines.size() > kMaxEngines) engines.resize(kMaxEngines);
    for (const Hum& e : engines) {
        Voice v;
        // The top bit keeps engine ids apart from the one-shot counter, which starts at 1, and
        // each car keeps the same id from one snapshot to the next.
        v.id = (uint64_t{1} << 63) | static_cast<uint32_t>(e.car->GetInstanceID());
        v.clip = "engine";
        v.kind = SoundKind::Engine;
        v.samples = SamplesOf(v.clip);
        v.volume = 0.6f * e.car->engineSoundVolume;
        v.pitch = e.car->engineSoundPitch;
        v.loop = true;
        // Engines are fully spatial: untouched up to 6 units away, half as loud at 12 and silent
        // from 150.
        Place(v, ear, e.car->transform()->position(), 1, 6, 150);
        snap.playing.push_back(std::move(v));
    }
    return snap;
}
