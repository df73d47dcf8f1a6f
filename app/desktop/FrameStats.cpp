/*
 * Turns the kept frame samples into report figures. Percentile copies one chosen field out of the
 * samples and picks a single value by rank, and Costliest compares the parts through Median, which
 * is Percentile at 0.5.
 */
#include "app/desktop/FrameStats.h"

#include <algorithm>
#include <cmath>

double FrameStats::Percentile(double FrameSample::*part, double q, int skip) const {
    if (samples_.empty()) return 0;
    const size_t from = static_cast<size_t>(skip) < samples_.size() ? static_cast<size_t>(skip) : 0;
    std::vector<double> v;
    v.reserve(samples_.size() - from);
    for (size_t i = from; i < samples_.size(); ++i) v.push_back(samples_[i].*part);
    // Nearest rank: the smallest value with at least q of the samples at or below it.
    size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(v.size())));
    // Rank counts from 1, and a q of 0 would give 0. With 10 samples, q 0.95 gives ceil(9.5) = 10,
    // the largest.
    rank = std::clamp<size_t>(rank, 1, v.size());
    std::nth_element(v.begin(), v.begin() + static_cast<long>(rank - 1), v.end());
    return v[rank - 1];
}

std::string FrameStats::Costliest(int skip) const {
    struct Part {
        const char* name;
        double FrameSample::*field;
    };
    const Part parts[] = {{"engine", &FrameSample::engine},
                          {"scene_draw", &FrameSample::sceneDraw},
                          {"ui_draw", &FrameSample::uiDraw},
                          {"present", &FrameSample::present}};
    const Part* best = &parts[0];
    // Strictly greater, so on a tie the earlier part keeps the title.
    for (const Part& p : parts)
        if (Median(p.field, skip) > Median(best->field, skip)) best = &p;
    return best->name;
}
