// The save file: whatever bytes stand in save.db, the game opens it (or moves
// it aside and starts afresh), reads every key through the store and the
// game's typed reads, and writes again.
#include <filesystem>

#include "core/PrefsManager.h"
#include "fuzz/FuzzSupport.h"
#include "platform/store/SqliteStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string dir = fuzz::ScratchDir() + "/save";
    std::filesystem::create_directories(dir);
    fuzz::EmptyDir(dir);
    fuzz::WriteFile(dir + "/save.db", fuzz::Text(data, size));
    std::string error;
    auto store = SqliteStore::Open(dir + "/save.db", &error);
    if (!store) return 0;
    for (const auto& [key, value] : store->All()) {
        (void)store->Get(key);
        (void)value.ToText();
    }
    store->Set("CurrentGold", StoreValue::Int(100));
    store->SetMany({{"CurrentGems", StoreValue::Int(3)}, {"player1", StoreValue::Int(1)}});
    (void)store->Flush();
    // The game's own reads of what it found.
    Prefs::Install(std::move(store));
    (void)PrefsManager::CurrentGold();
    (void)PrefsManager::CurrentGems();
    (void)PrefsManager::CurrentLevel();
    (void)PrefsManager::SelectedPlayer();
    (void)PrefsManager::GetGameMode();
    (void)PrefsManager::TotalDistance_();
    for (int car = 0; car < 21; ++car) (void)PrefsManager::GetPlayerState(car);
    Prefs::Install(nullptr);
    return 0;
}
