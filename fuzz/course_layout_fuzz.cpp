// A course file (layouts/career/LevelK.json, layouts/demolish/LevelK.json): read
// and, when it is accepted, built into a scene and run for a few frames.
#include "content/levels/CourseLayout.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    content::CourseLayout layout;
    std::string error;
    if (!content::ParseCourseLayout(fuzz::Text(data, size), "fuzz.json", layout, error)) return 0;
    (void)content::RouteLength(layout);
    fuzz::FreshEngine();
    content::BuildCourse(layout, "Career/Fuzz");
    Engine::Get().RunFrames(3, 1.0f / 60.0f);
    return 0;
}
