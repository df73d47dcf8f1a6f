// Construction defaults of the sound, settings and developer-aid components,
// and the reset of their statics.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "core/DebuggingScript.h"
#include "core/ObjectManager.h"
#include "core/SettingsController.h"
#include "core/SoundManager.h"
#include "core/fpsDisplay.h"
#include "core/fpsDisplay1.h"
#include "platform/Engine.h"
#include "platform/Object.h"

#include "tests/support/FieldTable.h"

namespace {

using namespace fields;

// Pins the values that components hold straight after construction, before a scene or a game
// object exists. Each field is turned into text by `Show` and compared with a hand-written
// expectation through `ExpectDefaults`. A second test covers static state, which outlives single
// objects and has to be dropped by `Engine::Reset`.
TEST(CoreDeclarations, FieldsStartAtTheirConstructionValues) {
    const SoundManager sound;
    const SettingsController settings;
    const fpsDisplay fps;
    const fpsDisplay1 fps1;
    const DebuggingScript debugging;
    const ObjectManager objects;
    // Each row holds a label, the actual text and the expected text. Comparing as text lets
    // references, numbers, flags and containers share one table.
    const std::vector<DefaultRow> rows = {
        {"SoundManager._audioSource", Show(sound._audioSource), "empty"},
        {"SoundManager.OtherAudiSource", Show(sound.OtherAudiSource), "empty"},
        {"SoundManager.menuSound", Show(sound.menuSound), "null"},
        {"SoundManager.click", Show(sound.click), "null"},
        {"SoundManager.coinSound", Show(sound.coinSound), "null"},
        {"SettingsController.muteSound", Show(settings.muteSound), "false"},
        {"SettingsController.lMark", Show(settings.lMark), "empty"},
        {"fpsDisplay.deltaTime", Show(fps.deltaTime), "0"},
        {"fpsDisplay.XPosition", Show(fps.XPosition), "0"},
        {"fpsDisplay.YPosition", Show(fps.YPosition), "300"},
        {"fpsDisplay1.deltaTime", Show(fps1.deltaTime), "0"},
        {"fpsDisplay1.XPosition", Show(fps1.XPosition), "0"},
        {"fpsDisplay1.YPosition", Show(fps1.YPosition), "300"},
        {"DebuggingScript.terrain", Show(debugging.terrain), "empty"},
        {"ObjectManager.ParkingFine1Building", Show(objects.ParkingFine1Building), "size 0"},
    };
    ExpectDefaults(rows);
}

TEST(CoreDeclarations, ResetClearsTheSoundManagerInstance) {
    SoundManager sound;
    SoundManager::instance = &sound;
    ASSERT_TRUE(SoundManager::instance);
    Engine::Reset();
    // `sound` is still in scope here, so the cleared instance is the work of `Engine::Reset` and
    // not of the object's destruction.
    EXPECT_FALSE(SoundManager::instance.assigned());
}

}  // namespace
