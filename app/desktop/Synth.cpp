/*
 * Mixes the game's sounds into stereo floats from snapshots that are handed over under a mutex.
 * Submit parks a snapshot; the next Mix takes it up, matches its sources by id to the voices
 * already sounding, lets the voices add themselves to the buffer, drops the finished ones, then
 * scales and clamps the sum. A voice reads its samples or computes its sound from its kind, while
 * its gain and pitch glide towards the latest values.
 */
#include "app/desktop/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr float kDt = 1.0f / Synth::kSampleRate;
// Gain and pitch glide instead of jumping at each 60 Hz snapshot, which would click.
const float kGainGlide = 1 - std::exp(-1.0f / (0.002f * Synth::kSampleRate));
// Pitch covers about 63 percent of a change in 30 ms, gain in 2 ms.
const float kPitchGlide = 1 - std::exp(-1.0f / (0.03f * Synth::kSampleRate));
// A glide towards zero never quite gets there, so a fading voice ends once its gain falls below
// this.
constexpr float kSilent = 1e-4f;
constexpr size_t kMaxVoices = 64;
// The engine's fundamental at pitch 1: low enough to hum, high enough for laptop speakers.
constexpr double kEngineHz = 90;

bool Has(const std::string& lower, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const char* w) { return lower.find(w) != std::string::npos; });
}

// One-pole low-pass coefficient for a cutoff in Hz.
float LowPass(float hz) { return 1 - std::exp(static_cast<float>(-kTwoPi) * hz * kDt); }
const float kEngineTone = LowPass(1500), kCrashTone = LowPass(1800), kRumble1 = LowPass(400),
            kRumble2 = LowPass(250);
}  // namespace

// The first group that matches wins, so the order counts: "ExplosionHit" is an Explosion, not a
// Crash. Words are found anywhere in the lower-cased name, and a name with none of them beeps.
SoundKind KindOfClip(std::string_view clipName) {
    std::string n(clipName);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    if (Has(n, {"explo", "boom", "blast"})) return SoundKind::Explosion;
    if (Has(n, {"crash", "hit", "dent", "impact", "smash", "collision"})) return SoundKind::Crash;
    if (Has(n, {"coin", "gem", "gold", "cash", "reward", "pickup"})) return SoundKind::Coin;
    if (Has(n, {"click", "tick", "tap", "button"})) return SoundKind::Click;
    if (Has(n, {"engine", "motor"})) return SoundKind::Engine;
    return SoundKind::Beep;
}

// The engine's 0 stands for no end of its own; PassLength puts the voice's length, or one second,
// in its place.
float Synth::LengthOf(SoundKind kind) {
    switch (kind) {
        case SoundKind::Engine:
            return 0;
        case SoundKind::Crash:
            return 0.6f;
        case SoundKind::Click:
            return 0.04f;
        case SoundKind::Coin:
            return 0.45f;
        case SoundKind::Explosion:
            return 1.8f;
        case SoundKind::Beep:
            return 0.15f;
    }
    return 0.15f;
}

// A voice kept from one Mix to the next. It goes from sounding to ended (silent) to done (erased);
// a source that ended but is still listed stays, or its id would look new and start the sound
// again.
struct Synth::Playing {
    Voice v;
    bool oneShot = false;
    bool releasing = false;  // gone from the snapshot: fade out
    bool ended = false;      // ran to its end; a source's voice stays, silent, while it is listed
    bool done = false;       // to be removed
    double t = 0;            // seconds into the current pass, in the clip's own time
    double enginePhase = 0;  // cycles, 0..1
    // Gain starts at zero and glides up, so a voice does not begin with a step.
    float gain = 0, pitch = 1;
    uint32_t noise = 1;
    float lp1 = 0, lp2 = 0;

    // The initialiser of pitch reads the member v, which must therefore stay declared before it.
    Playing(Voice voice, bool shot) : v(std::move(voice)), oneShot(shot), pitch(v.pitch > 0 ? v.pitch : 1) {
        // The id seeds the noise; the lowest bit is forced on because xorshift can never leave
        // zero.
        noise = static_cast<uint32_t>(v.id * 2654435761u) | 1u;
    }

    // Seconds of clip time in one pass; samples take precedence over the kind. A beep looped with
    // length 2 sounds for 0.15 s and is silent until 2 s, while a length of 0.1 is raised to 0.15
    // so the loop does not cut it.
    double PassLength() const {
        if (v.samples) return static_cast<double>(v.samples->size()) / kSampleRate;
        float own = LengthOf(v.kind);
        if (v.kind == SoundKind::Engine) return v.length > 0 ? v.length : 1.0;
        return v.loop ? std::max(v.length, own) : own;
    }

    // Xorshift; dividing the 32-bit state by 2 to the 31 and subtracting 1 maps it to -1 .. 1.
    float Noise() {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return static_cast<float>(noise) / 2147483648.0f - 1.0f;
    }

    // The phase follows t, which Render advances by the pitch: pitch 2 doubles the frequency and
    // halves the duration.
    float Tone(double hz) const { return static_cast<float>(std::sin(kTwoPi * hz * t)); }

    // The made-up sound of the voice's kind at its current time.
    float Synthesised() {
        const float tf = static_cast<float>(t);
        switch (v.kind) {
            case SoundKind::Engine: {
                // The engine keeps a phase of its own because t jumps back at each loop, which
                // would break the wave.
                const float ph = static_cast<float>(enginePhase);
                const float saw = 2 * ph - 1;
                const float square = ph < 0.5f ? 1.0f : -1.0f;
                lp1 += (0.6f * saw + 0.4f * square - lp1) * kEngineTone;
                // Played once (an engine switched off), it winds down and fades.
                return 0.5f * lp1 * (v.loop ? 1.0f : static_cast<float>(1 - t / PassLength()));
            }
            case SoundKind::Crash: {
                if (tf > LengthOf(v.kind)) return 0;
                lp1 += (Noise() - lp1) * kCrashTone;
                const float attack = std::min(1.0f, tf / 0.002f);
                return 1.6f * lp1 * attack * std::exp(-tf / 0.15f);
            }
            case SoundKind::Click:
                if (tf > LengthOf(v.kind)) return 0;
                return 0.6f * Tone(2200) * std::exp(-tf / 0.005f);
            case SoundKind::Coin: {
                if (tf > LengthOf(v.kind)) return 0;
                constexpr float kSecond = 0.09f;  // the higher note starts here
                const float attack = std::min(1.0f, tf / 0.003f);
                if (tf < kSecond) return 0.4f * attack * Tone(988);
                // The second note starts at full level and falls to about 37 percent every 0.12 s.
                return 0.4f * Tone(1319) * std::exp(-(tf - kSecond) / 0.12f);
            }
            case SoundKind::Explosion: {
                if (tf > LengthOf(v.kind)) return 0;
                lp1 += (Noise() - lp1) * kRumble1;
                lp2 += (lp1 - lp2) * kRumble2;
                // The thump's frequency is the slope of its phase, 55 - 24 t: 55 Hz at the start,
                // 43 Hz after half a second.
                const float thump =
                    static_cast<float>(std::sin(kTwoPi * (55 * t - 12 * t * t))) * std::exp(-tf / 0.25f);
                const float attack = std::min(1.0f, tf / 0.004f);
                return attack * (4.0f * lp2 + 0.5f * thump) * std::exp(-tf / 0.45f);
            }
            case SoundKind::Beep: {
                const float len = LengthOf(v.kind);
                if (tf > len) return 0;
                // Fades in over 5 ms and out over the last 20: at 0.14 s the edge is 0.01 / 0.02,
                // a half.
                const float edge = std::min({1.0f, tf / 0.005f, (len - tf) / 0.02f});
                return 0.3f * edge * Tone(880);
            }
        }
        return 0;
    }

    // Interpolates linearly, so position 10.25 is sample 10 plus a quarter of the step to sample
    // 11. After the last sample a loop heads for the first one, which joins the seam; a single
    // play heads for silence.
    float FromSamples() const {
        const auto& s = *v.samples;
        const double at = t * kSampleRate;
        const size_t i = static_cast<size_t>(at);
        if (i >= s.size()) return 0;
        const float next = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.0f);
        const float f = static_cast<float>(at - static_cast<double>(i));
        return s[i] + (next - s[i]) * f;
    }

    // Adds `frames` frames of this voice into the interleaved stereo `out`.
    void Render(float* out, int frames) {
        // A source that had already ended becomes removable here once a snapshot has dropped it.
        if (ended) {
            done = oneShot || releasing;
            return;
        }
        const float targetGain = releasing ? 0.0f : std::max(0.0f, v.volume);
        const float targetPitch = v.pitch > 0 ? v.pitch : 1;
        // Panning only lowers the far side: 0.5 gives left 0.5 and right 1, the centre leaves both
        // at 1.
        const float left = std::min(1.0f, 1 - v.pan), right = std::min(1.0f, 1 + v.pan);
        const double pass = PassLength();
        for (int f = 0; f < frames && !ended; ++f) {
            gain += (targetGain - gain) * kGainGlide;
            pitch += (targetPitch - pitch) * kPitchGlide;
            const float s = (v.samples ? FromSamples() : Synthesised()) * gain;
            out[2 * f] += s * left;
            out[2 * f + 1] += s * right;
            if (v.kind == SoundKind::Engine && !v.samples) {
                // Over a single pass the engine slows to half its speed.
                const double windDown = v.loop ? 1.0 : 1 - 0.5 * t / pass;
                enginePhase += kEngineHz * pitch * windDown / kSampleRate;
                enginePhase -= std::floor(enginePhase);
            }
            t += static_cast<double>(pitch) / kSampleRate;
            if (t >= pass) {
                if (v.loop && !oneShot && pass > 0) {
                    // Keeping the overshoot, rather than going back to 0, holds the loop's period
                    // exact.
                    t = std::fmod(t, pass);
                } else {
                    ended = true;
                }
            }
            if (releasing && gain < kSilent) ended = true;
        }
        if (ended) done = oneShot || releasing;
    }
};

Synth::Synth() = default;
Synth::~Synth() = default;

void Synth::Submit(AudioSnapshot snapshot) {
    std::lock_guard lock(mutex_);
    // One-shots of a snapshot the mixer has not taken yet still play.
    if (pending_)
        snapshot.oneShots.insert(snapshot.oneShots.begin(), std::make_move_iterator(next_.oneShots.begin()),
                                 std::make_move_iterator(next_.oneShots.end()));
    // Sources and master volume are replaced outright, since only the newest state counts for
    // them.
    next_ = std::move(snapshot);
    pending_ = true;
}

// Mix calls this with mutex_ held; the mutex is not recursive, so it must not be locked again
// here.
void Synth::TakeSnapshot() {
    if (!pending_) return;
    pending_ = false;
    master_ = std::max(0.0f, next_.masterVolume);
    for (auto& p : voices_) {
        if (p->oneShot) continue;
        auto it = std::find_if(next_.playing.begin(), next_.playing.end(),
                               [&](const Voice& v) { return v.id == p->v.id; });
        if (it == next_.playing.end()) {
            p->releasing = true;
            continue;
        }
        // Only these three follow a running voice; another clip, other samples or another loop
        // flag take effect with a new id.
        p->v.volume = it->volume;
        p->v.pitch = it->pitch;
        p->v.pan = it->pan;
        // A voice still fading comes back up when its id is listed again.
        p->releasing = false;
        it->id = 0;  // taken
    }
    for (auto& v : next_.playing) {
        // Zero marks an entry already matched above, so a source that carries id 0 itself is never
        // started.
        if (v.id == 0) continue;
        voices_.push_back(std::make_unique<Playing>(std::move(v), false));
    }
    for (auto& v : next_.oneShots) voices_.push_back(std::make_unique<Playing>(std::move(v), true));
    next_.playing.clear();
    next_.oneShots.clear();
    // Too many at once: the oldest one-shots give way.
    while (voices_.size() > kMaxVoices) {
        // Voices are appended as they start, so the first one-shot found is the oldest; with
        // sources alone, the oldest source goes.
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const auto& p) { return p->oneShot; });
        voices_.erase(oldest == voices_.end() ? voices_.begin() : oldest);
    }
}

void Synth::Mix(float* out, int frames) {
    std::fill(out, out + 2 * std::max(0, frames), 0.0f);
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    TakeSnapshot();
    for (auto& p : voices_) p->Render(out, frames);
    std::erase_if(voices_, [](const auto& p) { return p->done; });
    active_ = static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const auto& p) { return !p->ended; }));
    // The master volume applies before the limit: two voices at 0.8 under a master of 0.5 give
    // 0.8, unclipped.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i] * master_, -1.0f, 1.0f);
}

int Synth::activeVoices() const {
    std::lock_guard lock(mutex_);
    return active_;
}
