// Desktop sound: the mixer's made-up sounds, the snapshot of the game's audio
// state it mixes, sample files, and the device opening or degrading to silence.
#include <SDL.h>

#include <unistd.h>
#include <cmath>
#include <cstdint>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/desktop/AudioOut.h"
#include "app/desktop/AudioScene.h"
#include "app/desktop/Synth.h"
#include "content/Content.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Paths.h"
#include "platform/Scene.h"
#include "platform/vehicle/PedalButton.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/TestContext.h"

namespace {
// Taken from the mixer itself, so the lengths worked out in these tests follow if its rate is
// changed.
constexpr int kRate = Synth::kSampleRate;

// `seconds` of interleaved stereo from the mixer.
std::vector<float> Render(Synth& synth, float seconds) {
    // Two floats a frame, one for the left and one for the right. The mixer keeps its state
    // between calls, so a second Render goes on where the first stopped; several tests use this to
    // skip over a stretch of sound.
    std::vector<float> out(2 * static_cast<size_t>(seconds * kRate));
    // In device-sized blocks, as the audio thread asks.
    for (size_t at = 0; at < out.size(); at += 2 * 512)
        synth.Mix(out.data() + at, static_cast<int>(std::min<size_t>(512, (out.size() - at) / 2)));
    // The steps are 1024 floats, which is 512 frames. The last block may be shorter, and the
    // minimum above keeps the mixer from writing past the end of the buffer.
    return out;
}

// Looks at both channels and ignores the sign. An empty buffer gives 0, the same as silence, so a
// test that expects silence must have rendered something first.
float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

// Sign changes of the left channel: proportional to the hum's frequency.
int ZeroCrossings(const std::vector<float>& s) {
    // Steps over the right channel and compares each left sample with the one before. A pure tone
    // changes sign twice a cycle, so 440 Hz gives about 880 a second. Zero counts as positive, so
    // silence gives no crossings.
    int n = 0;
    for (size_t i = 2; i < s.size(); i += 2)
        if ((s[i - 2] < 0) != (s[i] < 0)) ++n;
    return n;
}

// The kind is worked out from the clip's name, just as the tests expect of the game's own clips.
// The id is what ties voices in successive snapshots together: the same id means the same sound
// going on.
Voice Sound(uint64_t id, const char* clip, float pitch = 1, bool loop = false) {
    Voice v;
    v.id = id;
    v.clip = clip;
    v.kind = KindOfClip(clip);
    v.pitch = pitch;
    v.loop = loop;
    return v;
}

// Puts the voices in the list of sources that are playing. One-shots go in a separate list, which
// the tests that need it fill by hand.
AudioSnapshot Playing(std::vector<Voice> voices, float master = 1) {
    AudioSnapshot s;
    s.masterVolume = master;
    s.playing = std::move(voices);
    return s;
}

TEST(Synth, SilentWithNothingPlayingOrTheMasterVolumeDown) {
    Synth synth;
    EXPECT_EQ(Peak(Render(synth, 0.1f)), 0) << "nothing submitted";
    synth.Submit(Playing({}));
    EXPECT_EQ(Peak(Render(synth, 0.1f)), 0) << "empty snapshot";
    // Nothing has sounded before this snapshot, so there is no fade to wait for and the output can
    // be required to be exactly 0.
    synth.Submit(Playing({Sound(1, "engine", 1, true)}, /*master=*/0));
    EXPECT_EQ(Peak(Render(synth, 0.2f)), 0) << "master volume 0";
    synth.Submit(Playing({Sound(1, "engine", 1, true)}, 1));
    EXPECT_GT(Peak(Render(synth, 0.2f)), 0.05f) << "the same hum with the volume back up";
}

TEST(Synth, EngineHumFollowsItsPitchWhileItLoops) {
    Synth synth;
    synth.Submit(Playing({Sound(7, "engine", 1, true)}));
    // The start of the hum is thrown away, so that only its steady part is measured.
    Render(synth, 0.1f);
    const auto low = Render(synth, 1.0f);
    // The same source revving up: a snapshot with a higher pitch for the same voice.
    synth.Submit(Playing({Sound(7, "engine", 1.6f, true)}));
    // Gives the new pitch time to settle; crossings counted during the change would pull the ratio
    // below 1.6.
    Render(synth, 0.3f);
    const auto high = Render(synth, 1.0f);
    EXPECT_GT(Peak(low), 0.05f);
    EXPECT_GT(Peak(high), 0.05f);
    // Both stretches last one second, so the ratio of their crossings is the ratio of the
    // frequencies. The cast keeps this from being a division of whole numbers, which would give 1.
    const double ratio = static_cast<double>(ZeroCrossings(high)) / ZeroCrossings(low);
    EXPECT_NEAR(ratio, 1.6, 0.1) << ZeroCrossings(low) << " then " << ZeroCrossings(high);
    // Still one voice: the pitch change did not start a second hum.
    EXPECT_EQ(synth.activeVoices(), 1);
    // Several seconds on, a looping source still sounds.
    Render(synth, 3);
    EXPECT_GT(Peak(Render(synth, 0.2f)), 0.05f);
}

TEST(Synth, OneShotsOfEachKindSoundOnceAndEnd) {
    const struct {
        const char* clip;
        SoundKind kind;
    } cases[] = {
        {"crash", SoundKind::Crash},        {"Tick", SoundKind::Click},
        {"coinSound", SoundKind::Coin},     {"explosion", SoundKind::Explosion},
        {"levelComplete", SoundKind::Beep},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KindOfClip(c.clip), c.kind) << c.clip;
        // A new mixer for each clip, so that the count of active voices below speaks of this one
        // sound only.
        Synth synth;
        AudioSnapshot shot;
        shot.oneShots.push_back(Sound(3, c.clip));
        synth.Submit(shot);
        // A later snapshot before the mixer ran must not swallow the one-shot.
        synth.Submit(Playing({}));
        EXPECT_GT(Peak(Render(synth, 0.03f)), 0.02f) << c.clip;
        // The sound's full length comes on top of the 0.03 s already rendered, so it must be over
        // by now, whatever its kind.
        Render(synth, Synth::LengthOf(c.kind));
        EXPECT_EQ(synth.activeVoices(), 0) << c.clip;
        EXPECT_EQ(Peak(Render(synth, 0.1f)), 0) << c.clip << " ended";
        synth.Submit(Playing({}));
        EXPECT_EQ(Peak(Render(synth, 0.1f)), 0) << c.clip << " is not played again";
    }
}

TEST(Synth, SourcesPlayOnceUnlessLoopingAndFadeWhenStopped) {
    // One mixer serves all the steps below. The beep is offered three times under the same id, and
    // 0.1 s and 0.2 s of it are rendered before the last 0.3 s must be silent; a restart on any of
    // the later snapshots would be heard there.
    Synth synth;
    // A non-looping source the game still lists as playing does not start over.
    synth.Submit(Playing({Sound(1, "beep")}));
    EXPECT_GT(Peak(Render(synth, 0.1f)), 0.02f);
    synth.Submit(Playing({Sound(1, "beep")}));
    Render(synth, 0.2f);
    synth.Submit(Playing({Sound(1, "beep")}));
    EXPECT_EQ(Peak(Render(synth, 0.3f)), 0);

    // A looping one comes round again after its clip's length.
    Voice chime = Sound(2, "coin", 1, true);
    // Sets the length of a pass by hand. The first 0.5 s use up one pass, so what is heard in the
    // next 0.1 s can only be the repeat.
    chime.length = 0.5f;
    synth.Submit(Playing({chime}));
    Render(synth, 0.5f);
    EXPECT_GT(Peak(Render(synth, 0.1f)), 0.02f) << "second pass";

    // Gone from the snapshot: faded out within a few milliseconds, no click.
    synth.Submit(Playing({}));
    const auto tail = Render(synth, 0.05f);
    // The last 200 floats are the final 100 frames of the 50 ms. They must be exactly 0, so the
    // fade has to reach silence and not merely become faint.
    EXPECT_EQ(Peak(std::vector<float>(tail.end() - 200, tail.end())), 0);
    EXPECT_EQ(synth.activeVoices(), 0);
}

// Adds nothing to the engine fixture; it only gives the audio tests that need a running engine a
// suite name of their own.
class GameAudio : public EngineTest {};

TEST_F(GameAudio, SnapshotHasPlayingSourcesOneShotsOnceAndTheListenerVolume) {
    auto* go = ctx.Create("Speaker");
    auto* loop = go->AddComponent<AudioSource>();
    loop->clip = AudioClip::Named("engine", 0.5f);
    loop->loop = true;
    loop->pitch = 1.3f;
    loop->volume = 0.7f;
    // This source does play, but muted. It checks that mute is looked at as well as the playing
    // state.
    auto* quiet = ctx.Create("Muted")->AddComponent<AudioSource>();
    quiet->clip = AudioClip::Named("crash", 0.5f);
    quiet->mute = true;
    quiet->Play();
    AudioListener::volume = 0.25f;
    ctx.Frames(1);

    AudioScene scene;
    EXPECT_TRUE(scene.Take().playing.empty()) << "nothing playing yet";
    loop->Play();
    // The one-shot is asked of the source that is already looping. The two must end up in
    // different lists, and the loop must not be interrupted or replaced.
    loop->PlayOneShot(AudioClip::Named("coin"));
    auto snap = scene.Take();
    EXPECT_FLOAT_EQ(snap.masterVolume, 0.25f);
    ASSERT_EQ(snap.playing.size(), 1u) << "the muted source is left out";
    EXPECT_EQ(snap.playing[0].kind, SoundKind::Engine);
    EXPECT_FLOAT_EQ(snap.playing[0].pitch, 1.3f);
    EXPECT_FLOAT_EQ(snap.playing[0].volume, 0.7f);
    EXPECT_TRUE(snap.playing[0].loop);
    ASSERT_EQ(snap.oneShots.size(), 1u);
    EXPECT_EQ(snap.oneShots[0].kind, SoundKind::Coin);
    // Taking a snapshot uses up the pending one-shots, while a playing source is listed again in
    // each snapshot for as long as it plays.
    EXPECT_TRUE(scene.Take().oneShots.empty()) << "a one-shot is handed over once";

    // Play() again restarts the sound: a new voice id.
    const uint64_t first = snap.playing[0].id;
    // The id has to change, as the mixer would otherwise take this for the sound it is already
    // playing and not start it over.
    loop->Play();
    EXPECT_NE(scene.Take().playing.at(0).id, first);

    // A one-shot asked of a source while it is inactive is not played when it wakes.
    go->SetActive(false);
    loop->PlayOneShot(AudioClip::Named("coin"));
    // This call is needed although its result is dropped: the request must be discarded by a
    // snapshot taken while the source is inactive, or the next one would be the first to see it.
    scene.Take();
    go->SetActive(true);
    EXPECT_TRUE(scene.Take().oneShots.empty());
    // The listener's volume is shared by the whole program, so it is put back for the tests that
    // follow.
    AudioListener::volume = 1;
}

TEST_F(GameAudio, SpatialSourcesFadeWithDistanceAndPanToTheirSide) {
    auto* cam = ctx.Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    // The camera looks down +Z from the origin; +X is its right.
    const struct {
        const char* what;
        Vector3 at;
        float spatialBlend;
        float volume;  // expected, of a source at volume 1 with minDistance 2, maxDistance 50
        int panSign;
    } cases[] = {
        {"near, on the right", {1, 0, 0}, 1, 1, 1},
        {"near, on the left", {-1, 0, 0}, 1, 1, -1},
        {"ahead at 8 m", {0, 0, 8}, 1, 0.25f, 0},
        {"beyond the far distance", {60, 0, 0}, 1, 0, 1},
        {"half spatial at 8 m", {0, 0, 8}, 0.5f, 0.625f, 0},
        {"not spatial, far right", {40, 0, 0}, 0, 1, 0},
    };
    for (const auto& c : cases) {
        auto* go = ctx.Create(c.what);
        go->transform()->SetPosition(c.at);
        auto* src = go->AddComponent<AudioSource>();
        src->clip = AudioClip::Named("horn");
        src->loop = true;
        src->spatialBlend = c.spatialBlend;
        src->minDistance = 2;
        src->maxDistance = 50;
        src->Play();
        AudioScene scene;
        const auto snap = scene.Take();
        ASSERT_EQ(snap.playing.size(), 1u) << c.what;
        EXPECT_NEAR(snap.playing[0].volume, c.volume, 1e-4) << c.what;
        const float pan = snap.playing[0].pan;
        // Reduces the pan to -1, 0 or 1 and treats anything within 0.1 of the middle as centred,
        // so the test fixes the side and not the exact amount.
        EXPECT_EQ((pan > 0.1f) - (pan < -0.1f), c.panSign) << c.what << ": pan " << pan;
        // Removed at once, as the next case expects its snapshot to hold a single source.
        Object::DestroyImmediate(go);
    }
}

TEST_F(GameAudio, CarEngineHumRisesWithTheRevs) {
    // The content is registered before the scene is asked for by name, and the frames after the
    // load let it finish before the car is looked up.
    RegisterContent();
    ASSERT_TRUE(SceneManager::LoadSceneAsync("ProvingGround"));
    ctx.Frames(5);
    auto* car = FindObjectOfType<VehicleController>();
    ASSERT_NE(car, nullptr);
    AudioScene scene;
    // Asks for a looping engine voice, so the clip played on switching off does not count as a
    // running engine. The result of -1 means no hum and cannot be mistaken for a pitch, as pitches
    // here are above 0.
    auto EnginePitch = [&]() {
        for (const Voice& v : scene.Take().playing)
            if (v.kind == SoundKind::Engine && v.loop) return v.pitch;
        return -1.0f;
    };
    ctx.Seconds(1);
    const float idle = EnginePitch();
    ASSERT_GT(idle, 0) << "a running engine hums";
    auto* gas = GameObject::Find("Gas")->GetComponent<PedalButton>();
    // The pedal stays held while the next three seconds run, which is what brings the revs up from
    // idle.
    gas->Hold(1);
    ctx.Seconds(3);
    const float revving = EnginePitch();
    EXPECT_GT(revving, idle + 0.1f) << "rpm " << car->engineRPM;

    // The hum the mixer makes from those snapshots is higher too.
    auto Crossings = [&](float pitch) {
        Synth synth;
        synth.Submit(Playing({Sound(1, "engine", pitch, true)}));
        return ZeroCrossings(Render(synth, 0.5f));
    };
    EXPECT_GT(Crossings(revving), Crossings(idle));

    car->KillEngine();
    ctx.Frames(1);
    EXPECT_EQ(EnginePitch(), -1) << "an engine that is off does not hum";
    // Switching it off plays its clip once: a hum winding down to silence.
    auto snap = scene.Take();
    ASSERT_EQ(snap.playing.size(), 1u);
    EXPECT_EQ(snap.playing[0].clip, "EngineOff");
    EXPECT_FALSE(snap.playing[0].loop);
    Synth synth;
    synth.Submit(snap);
    const auto start = Render(synth, 0.2f);
    // With the 0.2 s rendered above, this adds up to the clip's length and 0.05 s more, just past
    // its end, so no voice may be left.
    Render(synth, snap.playing[0].length - 0.2f + 0.05f);
    EXPECT_GT(Peak(start), 0.01f);
    EXPECT_EQ(synth.activeVoices(), 0);
}

// A 16-bit mono WAV at 22050 Hz: a sine of `seconds`.
void WriteWav(const std::string& path, float seconds) {
    // The sample count is cut to a whole number: 0.25 s at 22050 Hz is 5512.5 and gives 5512.
    const uint32_t rate = 22050, n = static_cast<uint32_t>(seconds * rate);
    std::ofstream f(path, std::ios::binary);
    // Writes the bytes as they lie in memory. WAV files are little-endian, so the helper gives a
    // valid file on little-endian machines only.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The size that follows the first eight bytes: 4 for the WAVE tag, 24 for the format block, 8
    // for the data header and 2 for each sample. For 5512 samples that is 36 + 11024 = 11060.
    u32(36 + 2 * n);
    f.write("WAVEfmt ", 8);
    // The format block is 16 bytes long: plain PCM, one channel, the sample rate, the bytes a
    // second, 2 bytes a frame and 16 bits a sample. These must agree with one another and with the
    // data written below.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(2 * rate);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(2 * n);
    // The cast goes through a signed 16-bit value first, so that the negative half of the wave
    // keeps its bit pattern when it is written as unsigned.
    for (uint32_t i = 0; i < n; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(16000 * std::sin(2 * 3.14159265 * 440 * i / rate))));
}

TEST_F(GameAudio, SampleFilesReplaceTheMadeUpSound) {
    // The process id in the name keeps test runs that happen at the same time out of each other's
    // files.
    const auto dir = std::filesystem::temp_directory_path() / ("dw_sounds_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "sounds");
    WriteWav((dir / "sounds" / "horn.wav").string(), 0.25f);
    std::ofstream(dir / "sounds" / "broken.wav") << "not a wav";
    // The content directory is a setting of the whole program. It is remembered here and put back
    // at the end, before the temporary directory is deleted.
    const std::string before = Paths::ContentDir();
    Paths::SetContentDir(dir.string());

    AudioScene scene;
    auto horn = scene.SamplesOf("horn");
    ASSERT_TRUE(horn);
    // The file holds 5512 samples at 22050 Hz. The result must have a quarter of a second's worth
    // at the mixer's rate, within one per cent, so the samples have been converted and are still
    // one channel.
    EXPECT_NEAR(static_cast<double>(horn->size()), 0.25 * kRate, 0.01 * kRate) << "at the mixer's rate";
    float peak = 0;
    for (float x : *horn) peak = std::max(peak, std::fabs(x));
    // The sine was written with a height of 16000, which is about 0.488 of the 16-bit full scale
    // of 32768.
    EXPECT_NEAR(peak, 16000.0f / 32768, 0.02f);
    EXPECT_FALSE(scene.SamplesOf("crash")) << "no file: made up";
    EXPECT_FALSE(scene.SamplesOf("broken"));
    EXPECT_TRUE(ctx.log().Contains("broken.wav"));

    // Played once to its end.
    Synth synth;
    AudioSnapshot shot;
    Voice v = Sound(1, "horn");
    // The samples are attached by hand because this voice does not come from a snapshot of the
    // scene. They take precedence over the sound that would be made up for the name.
    v.samples = horn;
    shot.oneShots.push_back(v);
    synth.Submit(shot);
    const auto out = Render(synth, 0.2f);
    EXPECT_GT(Peak(out), 0.4f);
    // 440 Hz crosses zero twice a cycle, so 0.2 s gives 2 * 440 * 0.2 = 176 crossings. Played
    // without the change of rate, the tone would miss this.
    EXPECT_NEAR(ZeroCrossings(out), 2 * 440 * 0.2, 10) << "the file's tone, not a made-up one";
    // Makes 0.3 s in all, past the 0.25 s of the file, so the voice must have ended.
    Render(synth, 0.1f);
    EXPECT_EQ(synth.activeVoices(), 0);

    Paths::SetContentDir(before);
    std::filesystem::remove_all(dir);
}

TEST_F(GameAudio, OpensADeviceOrRunsSilent) {
    // The disk driver writes what the device plays to a file, so the hum can be heard there.
    const std::string played =
        (std::filesystem::temp_directory_path() / ("dw_played_" + std::to_string(getpid()) + ".raw"))
            .string();
    // SDL reads both settings from the environment when audio is opened, so they have to be set
    // before Open is called.
    setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
    const struct {
        const char* driver;
        bool opens;
    } cases[] = {{"dummy", true}, {"disk", true}, {"no-such-driver", false}};
    for (const auto& c : cases) {
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        // The count of "no sound" lines has to be for this driver alone.
        ctx.log().Clear();
        auto* src = ctx.Create("Speaker")->AddComponent<AudioSource>();
        src->clip = AudioClip::Named("engine");
        src->loop = true;
        src->Play();
        AudioOut out;
        EXPECT_EQ(out.Open(), c.opens) << c.driver;
        EXPECT_EQ(ctx.log().Count("no sound"), c.opens ? 0 : 1) << c.driver;
        // Update and the frames also run when no device was opened, so they must work without one.
        // The delay is real time, about 0.2 s in all, as the device asks for sound on its own
        // clock and not on the game's.
        for (int i = 0; i < 20; ++i) {
            out.Update();
            ctx.Frames(1);
            SDL_Delay(10);
        }
        out.Close();
        out.Close();  // twice is harmless
        Object::DestroyImmediate(src->gameObject());
    }
    // Clears both settings, so that audio opened later in this process is not sent to a test
    // driver.
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");

    std::ifstream in(played, std::ios::binary);
    std::vector<float> samples;
    // The file has no header and is read as bare 32-bit floats, so this holds only while the
    // device is opened in that format.
    float x = 0;
    while (in.read(reinterpret_cast<char*>(&x), sizeof x)) samples.push_back(x);
    // 2048 floats are 1024 stereo frames. The check stops the test before the loudness checks
    // could blame the mixer for a device that did not run.
    ASSERT_GT(samples.size(), 2u * 1024) << "the device asked for sound";
    EXPECT_GT(Peak(samples), 0.05f) << "and got the engine's hum";
    // Full scale is 1, and a device would clip whatever goes beyond it.
    EXPECT_LE(Peak(samples), 1.0f);
    std::filesystem::remove(played);
}

}  // namespace
