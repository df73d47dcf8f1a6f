#pragma once
// Per-frame costs of the window, kept for the report: the whole frame and
// its parts, in milliseconds.
#include <string>
#include <vector>

struct FrameSample {
    double total = 0;  // start of one frame to the start of the next
    double engine = 0;
    double sceneDraw = 0;
    double uiDraw = 0;
    double present = 0;  // swap and the wait for the refresh
    // The main thread's own work for the window outside GL calls: filling the
    // render snapshot, preparing the draw lists, the audio and the widgets.
    double outsideGl = 0;
};

class FrameStats {
public:
    void Add(const FrameSample& s) { samples_.push_back(s); }
    int count() const { return static_cast<int>(samples_.size()); }
    // Over the frames after the first `skip` (start-up frames load scenes and
    // compile shaders); all frames when there are no more than that.
    double Median(double FrameSample::*part, int skip = 0) const { return Percentile(part, 0.5, skip); }
    double P95(double FrameSample::*part, int skip = 0) const { return Percentile(part, 0.95, skip); }
    // Nearest-rank percentile, 0 when empty.
    double Percentile(double FrameSample::*part, double q, int skip = 0) const;
    // The part with the largest median, by its report name.
    std::string Costliest(int skip = 0) const;

private:
    std::vector<FrameSample> samples_;
};
