/*
 * Runs the game in a desktop window and measures what each frame costs. BeginFrame collects events
 * and refreshes the screen size, FrameDelta gives the time step and starts the engine's clock, and
 * EndFrame takes the engine's render snapshot through sound, scene, widgets, screenshots and the
 * swap. These must come in that order, since each leaves time stamps and sizes that the next one
 * reads. Screenshots are queued or scheduled beforehand and saved from the finished back buffer.
 * AddToReport then describes the last drawn frame and the collected timings as JSON.
 */
#include "app/desktop/DesktopLoop.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "app/FrontEnd.h"
#include "app/Options.h"
#include "app/Recording.h"
#include "app/desktop/AdCard.h"
#include "app/desktop/AudioOut.h"
#include "app/desktop/FrameStats.h"
#include "app/desktop/Gl.h"
#include "app/desktop/GlRenderer.h"
#include "app/desktop/InputFeed.h"
#include "app/desktop/Screenshot.h"
#include "app/desktop/WidgetDrawer.h"
#include "app/desktop/Window.h"
#include "core/LayerTable.h"
#include "damage/CarDamageController.h"
#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "level/GamePlayManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/RenderSnapshot.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/UI.h"
#include "platform/UiNavigation.h"
#include "platform/services/AdNetworks.h"
#include "platform/vehicle/VehicleController.h"

namespace {
using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Start-up frames (scene loads, shader compiles) left out of the figures.
constexpr int kWarmupFrames = 30;

const char* ShadowTierName(GlRenderer::ShadowTier t) {
    switch (t) {
        case GlRenderer::ShadowTier::None:
            return "none";
        case GlRenderer::ShadowTier::Hard:
            return "hard";
        // Whatever is neither None nor Hard is reported as filtered.
        default:
            return "filtered";
    }
}

// The player's car body as the player sees it: the mesh on "Body" under the
// car being driven, or once it blew up, its burnt wreck.
MeshRenderer* PlayerBody() {
    // Instance may be empty, in which case the scene is searched for the manager.
    auto* gpm = GamePlayManager::Instance.get();
    if (!gpm) gpm = FindObjectOfType<GamePlayManager>();
    TVX_CarController* car = gpm ? gpm->activePlayerVehicle.get() : nullptr;
    if (!car) return nullptr;
    Transform* body = car->transform()->Find("Body");
    // A missing or inactive body falls through to the wreck, and the result is null when neither
    // is active. Callers must expect null.
    if (body && body->gameObject()->activeInHierarchy())
        return body->gameObject()->GetComponent<MeshRenderer>();
    if (auto* health = car->CarDamageControllerSC.get())
        if (GameObject* wreck = health->DestroyedCar.get(); wreck && wreck->activeInHierarchy())
            return wreck->GetComponentInChildren<MeshRenderer>();
    return nullptr;
}

class DesktopLoop final : public FrontEnd {
public:
    // Without a time given, the shot is due at 0, which means the first frame drawn.
    explicit DesktopLoop(const Options& o)
        : width_(o.width),
          height_(o.height),
          shotPath_(o.screenshotPath),
          shotAt_(o.screenshotAt.value_or(0)),
          // Screenshots advance fixed 1/60 s frames so a shot at S shows the same game on any machine.
          fixedFrames_(!o.screenshotPath.empty() || o.fixedFrames) {}

    // Also runs after an Open that failed halfway, so imgui_ tells whether the ImGui context and
    // back ends were reached. The renderer and the back ends release GL objects and need the
    // context, so they go before the window, and SDL goes last.
    ~DesktopLoop() override {
        audio_.Close();
        renderer_.reset();
        if (imgui_) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        window_.reset();
        SDL_Quit();  // the rest of SDL (audio, controllers, its D-Bus connection)
    }

    // The window comes first because the renderer and the ImGui back ends need its GL context. A
    // failure of the window or the renderer ends the start with the reason in why, while missing
    // sound is only logged.
    bool Open(std::string& why) {
        window_ = Window::Open("Dentworks", width_, height_, !fixedFrames_, why);
        if (!window_) return false;
        renderer_ = std::make_unique<GlRenderer>();
        if (!renderer_->Init(why)) return false;
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        imgui_ = true;
        // A null name stops ImGui from reading and writing its settings file in the working
        // directory.
        ImGui::GetIO().IniFilename = nullptr;
        drawer_.Init();
        drawer_.SetRenderer(renderer_.get());
        ImGui_ImplSDL2_InitForOpenGL(window_->sdl(), window_->context());
        ImGui_ImplOpenGL3_Init("#version 330 core");
        // glGetString may return null, and a std::string must not be assigned from that.
        if (const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) glRenderer_ = r;
        if (!audio_.Open()) Debug::Log("window: no audio device; playing silent");
        // A banner standing in the world hides behind buildings, as the game's layers name them.
        RenderSnapshot::worldCanvasOccluders =
            LayerMask::Bit(Layers::Default) | LayerMask::Bit(Layers::WallBricks);
        // Sets the sizes before the first frame, so that nothing starts out with a screen of 0 by
        // 0.
        UpdateScreen();
        lastFrame_ = Clock::now();
        return true;
    }

    bool BeginFrame() override {
        frameStart_ = Clock::now();
        // EndFrame draws from the snapshot, so it is asked for before the engine runs this frame.
        Engine::Get().SetRenderSnapshotWanted(true);
        // The input's new frame has to start before the polling loop feeds it this frame's events.
        input_.BeginFrame();
        int w = 0, h = 0;
        window_->Size(w, h);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // The window's own key: the game never sees it (Alt+Return is not a Return).
            if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) &&
                IsFullscreenToggle(e.key.keysym.sym, e.key.keysym.mod)) {
                // Both press and release are kept from the game, or it would see a release with no
                // press. Only the first press toggles, so holding the keys does not flip the
                // window back and forth.
                if (e.type == SDL_KEYDOWN && !e.key.repeat) ToggleFullscreen();
                continue;
            }
            ImGui_ImplSDL2_ProcessEvent(&e);
            input_.Handle(e, w, h);
            if (e.type == SDL_QUIT) quit_ = true;
            // Minimised and brought back: the game leaves the foreground and returns.
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised_) {
                minimised_ = true;
                Recording::AppState(false);
                FallbackAdNetwork::RaiseAppState(FallbackAdNetwork::AppState::Background);
            }
            // SDL also sends this event when a maximised window returns to normal size. The flag
            // lets it through only after a minimise, so the background and foreground notices come
            // in pairs.
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_RESTORED && minimised_) {
                minimised_ = false;
                Recording::AppState(true);
                FallbackAdNetwork::RaiseAppState(FallbackAdNetwork::AppState::Foreground);
            }
        }
        // Comes after the events, since a resize or a fullscreen toggle among them changes the
        // sizes that the engine and the drawing use this frame.
        UpdateScreen();
        // The title names the scene, so tools driving the window can wait for it.
        if (Scene* scene = SceneManager::GetActiveScene(); scene && scene->name() != titleScene_) {
            titleScene_ = scene->name();
            SDL_SetWindowTitle(window_->sdl(), ("Dentworks - " + titleScene_).c_str());
        }
        return !quit_ && !input_.quitRequested();
    }

    void ToggleFullscreen() {
        std::string why;
        const bool on = !window_->fullscreen();
        // A refusal leaves the game running in the mode it had, with the reason in the log.
        if (!window_->SetFullscreen(on, why))
            Debug::LogWarning("window: cannot " + std::string(on ? "go fullscreen: " : "leave fullscreen: ") +
                              why);
    }

    float FrameDelta() override {
        const auto now = Clock::now();
        // The first frame takes this fixed step as well, because lastFrame_ still dates from Open
        // and would count the loading in between. Later a gap of 250 ms is handed on as 0.1 s.
        float dt = 1.0f / 60.0f;
        // Real elapsed time, clamped so a stall (a drag of the window, a
        // breakpoint) does not throw the game a huge step.
        if (!fixedFrames_ && frames_ > 0)
            dt = std::clamp(static_cast<float>(std::chrono::duration<double>(now - lastFrame_).count()), 0.0f,
                            0.1f);
        lastFrame_ = now;
        // EndFrame takes the time from here to its own start as the engine's share.
        engineStart_ = now;
        return dt;
    }

    void EndFrame() override {
        FrameSample s;
        const auto t0 = Clock::now();
        s.engine = Ms(engineStart_, t0);
        const RenderSnapshot& snap = Engine::Get().renderSnapshot();
        // Runs after the engine's step, so sounds started in this frame go out with it.
        audio_.Update();
        const auto tAudio = Clock::now();
        renderer_->DrawScene(snap, drawableW_, drawableH_);
        glFinish();  // so the figure is the drawing, not the queueing
        const auto t1 = Clock::now();
        s.sceneDraw = Ms(t0, t1);
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        const auto tWidgets = Clock::now();
        const float ww = static_cast<float>(windowW_), wh = static_cast<float>(windowH_);
        adCard_.TakePointer(ww, wh);
        // The last argument is drawable pixels per window unit, 2 for a window 960 wide with 1920
        // pixels. A window of width zero gets 1 instead of a division by zero.
        drawer_.Draw(snap, ww, wh, windowW_ > 0 ? static_cast<float>(drawableW_) / ww : 1.0f);
        adCard_.Draw(ww, wh);
        // Adds up the snapshot's filling, the sound, the renderer's own cpuMs and the building of
        // the widgets. The glFinish waits lie outside the spans timed here.
        s.outsideGl = snap.fillMs + Ms(t0, tAudio) + renderer_->cpuMs() + Ms(tWidgets, Clock::now());
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        glFinish();
        const auto t2 = Clock::now();
        s.uiDraw = Ms(t1, t2);
        // Counted before the screenshots, so the first frame drawn is frame 1 in their
        // descriptions.
        ++frames_;
        // The shots read the back buffer and must therefore come after all drawing but before the
        // swap, which leaves that buffer's content undefined.
        for (const std::string& path : scriptShots_) {
            std::string why;
            glReadBuffer(GL_BACK);
            if (SaveScreenshot(path, drawableW_, drawableH_, why))
                shotsTaken_.push_back(DescribeShot(path));
            else
                Debug::LogError("window: " + why);
        }
        // Failed paths are dropped as well, so each request is tried once.
        scriptShots_.clear();
        // The small margin lets a time that rounding left a hair under shotAt_ count as reached,
        // instead of taking the shot one frame late.
        if (!shotPath_.empty() && !shotTaken_ && Time::realtimeAsDouble + 1e-9 >= shotAt_) TakeShot();
        window_->Swap();
        const auto t3 = Clock::now();
        s.present = Ms(t2, t3);
        // Without a working vsync, sleep out the rest of the refresh period.
        if (!fixedFrames_) {
            // The wait is counted from the frame's start, so work already done is taken off: at 60
            // Hz a frame that took 10 ms sleeps about 6.7 ms more. When the swap has already used
            // up the period, no sleep follows. A refresh rate of 0 is treated as 1 to avoid
            // dividing by zero.
            const auto period = std::chrono::duration<double>(1.0 / std::max(1, window_->refreshRate()));
            const auto due = frameStart_ + std::chrono::duration_cast<Clock::duration>(period);
            if (t3 < due) std::this_thread::sleep_until(due);
        }
        // Includes the swap and the sleep, so the total is the pace of the frames and not just the
        // work in them.
        s.total = Ms(frameStart_, Clock::now());
        stats_.Add(s);
    }

    // Also true when saving failed, in which case failure() holds the reason.
    bool finished() const override { return shotTaken_; }
    std::string failure() const override { return shotFailure_; }

    // Only queues the path. True means the request was accepted, while the file is written in
    // EndFrame and an error there goes to the log.
    bool RequestScreenshot(const std::string& path) override {
        scriptShots_.push_back(path);
        return true;
    }

    // The lists come from what the drawer last drew, and the objects behind them may have been
    // destroyed since. Each entry is checked through its pointer, and those whose object is gone
    // are left out.
    void AddToReport(nlohmann::json& r) const override {
        using nlohmann::json;
        r["window"] = {{"width", drawableW_},
                       {"height", drawableH_},
                       {"renderer", glRenderer_},
                       {"vsync", window_->vsync()},
                       {"fixed_frames", fixedFrames_},
                       {"refresh_hz", window_->refreshRate()},
                       {"fullscreen", window_->fullscreen()}};
        // A run of 90 frames is judged by its last 60. With 60 frames or fewer nothing is skipped,
        // so a short run still has figures to report.
        const int skip = stats_.count() > 2 * kWarmupFrames ? kWarmupFrames : 0;
        r["frame_ms"] = {{"median", stats_.Median(&FrameSample::total, skip)},
                         {"p95", stats_.P95(&FrameSample::total, skip)},
                         {"frames", stats_.count() - skip}};
        r["frame_parts_ms"] = {{"engine", stats_.Median(&FrameSample::engine, skip)},
                               {"scene_draw", stats_.Median(&FrameSample::sceneDraw, skip)},
                               {"ui_draw", stats_.Median(&FrameSample::uiDraw, skip)},
                               {"present", stats_.Median(&FrameSample::present, skip)},
                               {"outside_gl", stats_.Median(&FrameSample::outsideGl, skip)},
                               {"costliest", stats_.Costliest(skip)}};
        r["meshes"] = {{"uploads", renderer_->uploads()},
                       {"partial_uploads", renderer_->partialUploads()},
                       {"cached", renderer_->cachedMeshes()},
                       {"drawn", renderer_->drawnMeshes()}};
        r["shadows"] = ShadowTierName(GlRenderer::TierOf(Engine::Get().renderSnapshot()));
        // The key is present even when no view was drawn, with null as its value. The car's
        // entries below work the same way.
        r["camera"] = nullptr;
        if (const RenderSnapshot::View* view = renderer_->lastView()) {
            const Vector3 p = view->position, f = view->forward;
            r["camera"] = {{"name", view->name}, {"position", {p.x, p.y, p.z}}, {"forward", {f.x, f.y, f.z}}};
        }
        if (shotSaved_) r["screenshot"] = {{"path", shotPath_}, {"t", shotTime_}, {"frame", shotFrame_}};
        r["script_screenshots"] = json::array();
        for (const auto& s : shotsTaken_) r["script_screenshots"].push_back(s);
        r["time_scale"] = Time::timeScale;
        r["car_screen_box"] = nullptr;
        r["car_color"] = nullptr;
        if (MeshRenderer* body = PlayerBody()) {
            if (const Material* m = body->sharedMaterial()) {
                const Color c = m->color();
                r["car_color"] = {c.r, c.g, c.b};
            }
            if (auto box = CarBox(*body)) r["car_screen_box"] = *box;
        }
        r["buttons"] = json::array();
        for (const auto& b : drawer_.buttons())
            if (Button* button = b.button.get())
                r["buttons"].push_back({{"name", button->gameObject()->name},
                                        {"rect", {b.rect.x, b.rect.y, b.rect.width, b.rect.height}}});
        r["captions"] = json::array();
        // A caption fits when its text exceeds the box by no more than half a unit on either axis:
        // 100.4 wide in a box of 100 passes, 100.6 does not.
        for (const auto& c : drawer_.captions())
            if (GameObject* go = c.object.get())
                r["captions"].push_back({{"name", go->name},
                                         {"text", c.text},
                                         {"box", {c.box.x, c.box.y, c.box.width, c.box.height}},
                                         {"size", c.fit.size},
                                         {"extent", {c.fit.extent.x, c.fit.extent.y}},
                                         {"fits", c.fit.extent.x <= c.box.width + 0.5f &&
                                                      c.fit.extent.y <= c.box.height + 0.5f}});
        r["pointer_targets"] = json::array();
        for (const auto& t : drawer_.pointerTargets())
            if (GameObject* go = t.object.get(); go && t.own)
                r["pointer_targets"].push_back(
                    {{"name", go->name}, {"rect", {t.rect.x, t.rect.y, t.rect.width, t.rect.height}}});
        // Where the world's canvases (a mission point's banner) and the maps' markers were drawn.
        r["world_canvases"] = json::array();
        for (const auto& w : drawer_.worldCanvases())
            if (GameObject* go = w.object.get())
                r["world_canvases"].push_back(
                    {{"path", PathOf(go)}, {"rect", {w.rect.x, w.rect.y, w.rect.width, w.rect.height}}});
        r["map_markers"] = json::array();
        for (const auto& m : drawer_.maps())
            if (GameObject* go = m.object.get())
                r["map_markers"].push_back({{"name", go->name},
                                            {"count", m.marks},
                                            {"rect", {m.rect.x, m.rect.y, m.rect.width, m.rect.height}}});
        r["car_inputs"] = nullptr;
        // Stays null when no car is being driven or the car has no controller.
        if (TVX_CarController* car = ActivePlayerCar())
            if (VehicleController* vc = car->controller.get())
                r["car_inputs"] = {{"gas", vc->gasInput},
                                   {"brake", vc->brakeInput},
                                   {"steer", vc->steerInput},
                                   {"handbrake", vc->handbrakeInput},
                                   {"speed_kmh", vc->speed}};
    }

private:
    static std::string PathOf(GameObject* go) {
        std::string path = go->name;
        // Puts each parent's name in front up to the root, so Sign under Post under Street gives
        // Street/Post/Sign.
        for (Transform* t = go->transform()->parent(); t; t = t->parent())
            path = t->gameObject()->name + "/" + path;
        return path;
    }

    // The game's Screen gets drawable pixels, while the window's own size is kept for the widgets
    // and the advert card. The two differ on high-density displays.
    void UpdateScreen() {
        window_->Size(windowW_, windowH_);
        window_->DrawableSize(drawableW_, drawableH_);
        Screen::width = drawableW_;
        Screen::height = drawableH_;
        Screen::refreshRate = window_->refreshRate();
    }

    // What a script's shot shows, for the report: the scene, the buttons a
    // player could press and the one holding the focus, and the texts drawn.
    nlohmann::json DescribeShot(const std::string& path) const {
        using nlohmann::json;
        Scene* scene = SceneManager::GetActiveScene();
        // Names and texts are copied now, because the scene and its buttons may be gone by the
        // time the report is written.
        json shot = {{"path", path},
                     {"t", Time::realtimeAsDouble},
                     {"frame", frames_},
                     {"scene", scene ? scene->name() : ""},
                     {"focus", nullptr},
                     {"buttons", json::array()},
                     {"captions", json::array()}};
        if (Button* focused = Ui::Focused()) shot["focus"] = focused->gameObject()->name;
        for (const auto& b : drawer_.buttons())
            if (Button* button = b.button.get()) shot["buttons"].push_back(button->gameObject()->name);
        for (const auto& c : drawer_.captions()) shot["captions"].push_back(c.text);
        return shot;
    }

    void TakeShot() {
        glReadBuffer(GL_BACK);
        std::string why;
        if (SaveScreenshot(shotPath_, drawableW_, drawableH_, why))
            shotSaved_ = true;
        else
            shotFailure_ = "cannot save the screenshot: " + why;
        // Set after a failure too, so the save is not tried again every frame. shotSaved_ alone
        // decides whether the report lists the file.
        shotTaken_ = true;
        shotTime_ = Time::realtimeAsDouble;
        shotFrame_ = frames_;
    }

    // The body's vertices as the last frame drew them, in image pixels (top-left origin).
    std::optional<nlohmann::json> CarBox(MeshRenderer& body) const {
        auto* mf = body.GetComponent<MeshFilter>();
        // Without a mesh or a drawn view there is nothing to project, and the report keeps its
        // null.
        if (!mf || !mf->mesh || !renderer_->lastView()) return std::nullopt;
        const Matrix4x4 mvp = renderer_->lastViewProj() * localToWorldMatrix(*body.transform());
        // The bounds start inside out, so the first vertex in front of the camera replaces all
        // four.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        int inFront = 0;
        for (const Vector3& v : mf->mesh->vertices()) {
            const Vector4 c = mvp * Vector4(v, 1);
            // A vertex at or behind the camera has no usable projection: dividing by its w would
            // mirror it or blow up, and stretch the box.
            if (c.w <= 1e-4f) continue;
            ++inFront;
            // Maps -1..1 onto the image's width: 0.5 on an image 1920 wide gives 0.75 * 1920 =
            // 1440.
            const float x = (c.x / c.w * 0.5f + 0.5f) * static_cast<float>(drawableW_);
            // Clip space points up and image rows run down, so y is flipped: 0.5 on an image 1080
            // high gives 0.25 * 1080 = 270.
            const float y = (0.5f - c.y / c.w * 0.5f) * static_cast<float>(drawableH_);
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
        if (!inFront) return std::nullopt;
        const float w = static_cast<float>(drawableW_), h = static_cast<float>(drawableH_);
        // The corners are clamped to the image, but on_screen tests the unclamped bounds. A car
        // wholly to the left ends up with x0 and x1 both 0 and on_screen false.
        return nlohmann::json{{"x0", std::clamp(x0, 0.0f, w)},
                              {"y0", std::clamp(y0, 0.0f, h)},
                              {"x1", std::clamp(x1, 0.0f, w)},
                              {"y1", std::clamp(y1, 0.0f, h)},
                              {"on_screen", x1 > 0 && y1 > 0 && x0 < w && y0 < h}};
    }

    int width_, height_;
    std::string shotPath_;
    double shotAt_;
    // Fixes the step at 1/60 s and also turns off the sleep at the end of a frame.
    bool fixedFrames_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GlRenderer> renderer_;
    WidgetDrawer drawer_;
    AdCard adCard_;
    InputFeed input_;
    AudioOut audio_;
    bool imgui_ = false;
    bool quit_ = false;
    bool minimised_ = false;
    bool shotTaken_ = false;
    bool shotSaved_ = false;
    std::string shotFailure_;
    double shotTime_ = 0;
    long long shotFrame_ = 0;
    long long frames_ = 0;
    // Refreshed together by UpdateScreen; the window pair is in window units and the drawable pair
    // in pixels.
    int windowW_ = 0, windowH_ = 0, drawableW_ = 0, drawableH_ = 0;
    std::string glRenderer_;
    std::string titleScene_;
    FrameStats stats_;
    std::vector<std::string> scriptShots_;  // asked for by the script, taken after this frame's drawing
    std::vector<nlohmann::json> shotsTaken_;
    Clock::time_point frameStart_, lastFrame_, engineStart_;
};
}  // namespace

std::unique_ptr<FrontEnd> OpenDesktop(const Options& options, std::string& why) {
    auto loop = std::make_unique<DesktopLoop>(options);
    // On failure the loop's destructor closes whatever was opened, and the caller gets null with
    // the reason in why. The switch for real web pages is set only after a successful start.
    if (!loop->Open(why)) return nullptr;
    // A player at a desktop gets the menu's web pages in the browser.
    Application::openURLsForReal = true;
    return loop;
}
