/*
 * Turns file notifications into reloads of the running course. The constructor opens one inotify
 * descriptor and watches those candidate folders that exist. Poll then drains the events each
 * frame, keeps those that concern the played layout and waits for a quiet spell before calling
 * Apply. Apply loads the layout, and either has the course rebuilt or shows the error and leaves
 * the course running. Each attempt ends as a history entry, which Report lists beside the running
 * totals.
 */
#include "app/LevelWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "content/levels/CourseLayout.h"
#include "content/levels/CourseReload.h"
#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "level/LevelManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Time.h"

namespace {
// Covers a file written in place and one renamed over the old name, which many editors do when
// saving. The create and move events also announce new folders.
constexpr uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CREATE;
constexpr size_t kHistory = 50;

std::string FolderOf(const std::string& relative) {
    const size_t slash = relative.rfind('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}
// "career/Level1.json" gives "Level1.json". With no slash, rfind returns npos and adding 1 wraps
// to 0, so the whole string is kept.
std::string NameOf(const std::string& relative) { return relative.substr(relative.rfind('/') + 1); }
}  // namespace

LevelWatch::LevelWatch(const std::string& dataDir) {
    const std::string content = Paths::ContentDir() + "/layouts";
    for (const char* mode : {"career", "demolish"}) folders_.push_back(content + "/" + mode);
    if (!dataDir.empty()) {
        // The data directory's layouts may not exist yet: its parents are
        // watched too, so folders made while the game runs are picked up.
        folders_.push_back(dataDir);
        folders_.push_back(dataDir + "/layouts");
        for (const char* mode : {"career", "demolish"}) folders_.push_back(dataDir + "/layouts/" + mode);
    }
    // Non-blocking, so that the read in Poll returns at once when nothing has happened instead of
    // stalling the frame.
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        Debug::LogWarning(std::string("level files are not watched: ") + std::strerror(errno));
        return;
    }
    WatchWhatExists();
    std::string list;
    for (const auto& [wd, folder] : watched_) list += (list.empty() ? "" : ", ") + folder;
    Debug::Log("watching the level layouts in " + list);
}

LevelWatch::~LevelWatch() {
    // Closing the descriptor also drops every watch made on it, so none is removed one by one.
    if (fd_ >= 0) close(fd_);
}

// Can be called again at any time: folders already watched are skipped, and missing ones are left
// for a later call.
void LevelWatch::WatchWhatExists() {
    for (const std::string& folder : folders_) {
        bool already = false;
        for (const auto& [wd, f] : watched_) already = already || f == folder;
        std::error_code ec;
        if (already || !std::filesystem::is_directory(folder, ec)) continue;
        const int wd = inotify_add_watch(fd_, folder.c_str(), kFileEvents | IN_ONLYDIR);
        if (wd >= 0) watched_[wd] = folder;
    }
}

std::string LevelWatch::PlayedFile() {
    LevelManager* lm = LevelManager::instance.get();
    if (!lm || !lm->Level.get()) return {};
    return content::CourseFileName(lm->LevelPath);
}

// Matches by the folder's ending, so "career/Level1.json" is accepted from any watched folder
// ending in "/layouts/career", whichever root it is under. The size check must come before the
// compare, since the subtraction would wrap for a shorter folder.
bool LevelWatch::Relevant(int wd, const std::string& name) const {
    auto it = watched_.find(wd);
    if (it == watched_.end() || lastPlayed_.empty()) return false;
    const std::string& folder = it->second;
    const std::string mode = "/layouts/" + FolderOf(lastPlayed_);
    return name == NameOf(lastPlayed_) && folder.size() >= mode.size() &&
           folder.compare(folder.size() - mode.size(), mode.size(), mode) == 0;
}

void LevelWatch::Poll() {
    if (fd_ < 0) return;
    const std::string played = PlayedFile();
    if (played != lastPlayed_) {
        // Another level (or none): changes to the last one's file no longer matter.
        lastPlayed_ = played;
        pending_ = false;
    }
    bool folderAppeared = false;
    // Aligned because the bytes are read in place as inotify_event records.
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        // An empty queue makes the non-blocking read fail, which is the normal way out of this
        // loop.
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            // Records vary in length: the name's bytes follow the fixed header and are counted in
            // len.
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            const std::string name = e->len ? std::string(e->name) : std::string();
            bool changed = false;
            // The kernel dropped events, and the played file may have been among them, so it is
            // read again to be sure.
            if (e->mask & IN_Q_OVERFLOW) changed = !lastPlayed_.empty();
            // The watch is gone, for instance because its folder was deleted. Forgetting it lets
            // WatchWhatExists add the folder again if it returns.
            if (e->mask & IN_IGNORED) watched_.erase(e->wd);
            if (e->mask & IN_ISDIR)
                folderAppeared = true;
            else if (Relevant(e->wd, name))
                changed = true;
            if (changed) {
                const auto now = Clock::now();
                // The first change is kept for the latency, while every further one restarts the
                // quiet time. Writes at 0, 50 and 100 ms are applied by the first Poll at 220 ms
                // or later.
                if (!pending_) firstChange_ = now;
                pending_ = true;
                lastChange_ = now;
            }
        }
    }
    if (folderAppeared) {
        const size_t before = watched_.size();
        WatchWhatExists();
        // A folder made and filled before its watch began: look at what is in it.
        if (watched_.size() != before && !lastPlayed_.empty() && !pending_) {
            std::error_code ec;
            for (const auto& [wd, folder] : watched_)
                if (Relevant(wd, NameOf(lastPlayed_)) &&
                    std::filesystem::exists(folder + "/" + NameOf(lastPlayed_), ec)) {
                    pending_ = true;
                    firstChange_ = lastChange_ = Clock::now();
                }
        }
    }
    if (pending_ && Clock::now() - lastChange_ >= kQuiet) {
        pending_ = false;
        Apply(lastPlayed_);
    }
}

// Runs for each settled change. The course is only touched once the layout has loaded without
// error.
void LevelWatch::Apply(const std::string& name) {
    ++changes_;
    LevelManager* lm = LevelManager::instance.get();
    const std::string path = lm ? lm->LevelPath : std::string();
    Change c;
    c.t = Time::realtimeAsDouble;
    c.file = content::LayoutFile(name);
    content::CourseLayout layout;
    content::LayoutError problem;
    std::string error;
    if (!content::LoadCourseLayout(c.file, layout, error, &problem)) {
        ++errors_;
        c.result = "error";
        c.errorFile = problem.file;
        c.errorLine = problem.line;
        c.errorField = problem.field;
        c.errorReason = problem.reason;
        content::ShowLayoutError(problem);
        c.shown = content::LayoutErrorShown();
        Debug::LogError(problem.Where() + "; " + path + " keeps running as it was");
    } else {
        // The file loads again, so an earlier error is taken down even if the course then isn't
        // rebuilt.
        content::HideLayoutError();
        const content::CourseReload r = content::ReloadRunningCourse(layout);
        c.carKept = r.carKept;
        for (const Vector3& b : r.blocks) c.blocks.push_back({b.x, b.y, b.z});
        if (r.rebuilt) {
            ++reloads_;
            c.result = "rebuilt";
        } else {
            c.result = "kept";
            Debug::Log("layout " + c.file + " changed: " + r.why);
        }
    }
    // Read after the reload, so it shows where the car ended up.
    if (auto* car = ActivePlayerCar()) {
        const Vector3 p = car->transform()->position();
        c.car = {p.x, p.y, p.z};
    }
    // Counts from the first change and so includes the quiet time: it is never below 120 ms.
    c.latencyMs = std::chrono::duration<double, std::milli>(Clock::now() - firstChange_).count();
    c.appliedAt = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    if (c.result == "rebuilt")
        Debug::Log("layout " + c.file + " changed: " + path + " rebuilt " + std::to_string(int(c.latencyMs)) +
                   " ms after the change (" +
                   (c.carKept ? "the car kept its place" : "the car was put back on the route") + ")");
    history_.push_back(std::move(c));
    // Only the latest 50 changes are kept, but the counters go on: after 60 changes the report
    // says 60 and lists 50.
    if (history_.size() > kHistory) history_.erase(history_.begin());
}

nlohmann::json LevelWatch::Report() const {
    using nlohmann::json;
    json r;
    r["watching"] = fd_ >= 0;
    json folders = json::array();
    for (const auto& [wd, folder] : watched_) folders.push_back(folder);
    r["folders"] = folders;
    r["changes"] = changes_;
    r["reloads"] = reloads_;
    r["errors"] = errors_;
    // What is on screen now, whereas each history entry's "shown" holds the text from when that
    // change was applied.
    const std::string shown = content::LayoutErrorShown();
    r["shown_error"] = shown.empty() ? json(nullptr) : json(shown);
    json history = json::array();
    for (const Change& c : history_) {
        json h = {{"t", c.t},
                  {"applied_at", c.appliedAt},
                  {"latency_ms", c.latencyMs},
                  {"file", c.file},
                  {"result", c.result}};
        // Null unless the layout failed to load, so the key is present in every entry.
        h["error"] = nullptr;
        if (c.result == "error")
            h["error"] = {{"file", c.errorFile},
                          {"line", c.errorLine},
                          {"field", c.errorField},
                          {"reason", c.errorReason}};
        h["car_kept"] = c.carKept;
        h["car_position"] = c.car.empty() ? json(nullptr) : json(c.car);
        h["shown"] = c.shown.empty() ? json(nullptr) : json(c.shown);
        h["blocks"] = c.blocks;
        history.push_back(h);
    }
    r["history"] = history;
    return r;
}
