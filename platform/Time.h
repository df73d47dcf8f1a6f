#pragma once
// Engine time, written by the engine each frame and read by everyone.
#include <cstdint>

struct Time {
    // Scaled: advances by the real frame time times timeScale.
    static inline float deltaTime = 0;
    static inline float time = 0;
    // Real: ignores timeScale.
    static inline float unscaledDeltaTime = 0;
    static inline float realtimeSinceStartup = 0;
    static inline float timeScale = 1;
    static inline float fixedDeltaTime = 0.02f;
    static inline float fixedTime = 0;
    static inline int frameCount = 0;
    // High-precision copies that waits compare against.
    static inline double timeAsDouble = 0;
    static inline double realtimeAsDouble = 0;
    static inline bool inFixedStep = false;

    static void Reset();
};

struct Application {
    static inline int targetFrameRate = -1;
    static inline bool quitRequested = false;
    static inline bool isFocused = true;
    static void Quit() { quitRequested = true; }
    // http and https only, started without a shell; the opened addresses are
    // kept for tests. Returns whether the address was accepted.
    static bool OpenURL(const char* url);
    static inline std::uint32_t openedURLCount = 0;
    static const char* lastOpenedURL();
    // Headless runs and tests record but open nothing.
    static inline bool openURLsForReal = false;
    enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };
    static inline Reachability internetReachability = Reachability::ViaLocalAreaNetwork;
    static inline const char* identifier = "com.dentworks.game";
    // The device takes touches only (a phone): screens that read a drag read
    // touches, not the mouse. Off on the desktop.
    static inline bool touchOnly = false;
};

struct SystemInfo {
    // What the game takes the device's memory to be (MB). An engine reset
    // pins it to 8192 so tests never depend on the host; the game sets it from
    // the machine, or from a setting that overrides it, when it starts.
    static inline int systemMemorySize = 8192;
    static constexpr int kPinnedMemorySize = 8192;
    // The machine's physical memory in MB (0 when it cannot be told).
    static int MachineMemorySize();
};

struct Screen {
    static inline int width = 1920;
    static inline int height = 1080;
    static inline int refreshRate = 60;
    static inline int sleepTimeout = -2;  // -2: system setting; -1: never sleep
    static constexpr int NeverSleep = -1;
};

struct QualitySettings {
    static inline int level = 2;
    static constexpr int levelCount = 3;
    static void SetQualityLevel(int l);
    static int GetQualityLevel() { return level; }
};
