#pragma once

// Keeps each benchmark's time per iteration (the median when it repeats) so that the program can
// print its ratios to the baseline measured in the same run, and whether any benchmark stopped on
// an error, so that the program can fail then (the smoke run would otherwise pass a benchmark that
// no longer measures anything).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace tarvo::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred)
                failed_ = true;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const std::string name = run.run_name.function_name;
            if (median || (run.run_type == Run::RT_Iteration && !medians_.count(name))) {
                times_[name] = run.GetAdjustedRealTime();
                if (median)
                    medians_[name] = true;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // "<what> / <baseline>: 2.31x (<what> 12.3 ms, <baseline> 5.3 ms)", when both ran.
    void printRatio(const std::string &what, const std::string &baseline) const
    {
        const auto a = times_.find(what);
        const auto b = times_.find(baseline);
        if (a == times_.end() || b == times_.end() || b->second <= 0)
            return;
        std::printf("ratio %s / %s: %.2fx (%.1f ms, %.1f ms)\n", what.c_str(), baseline.c_str(),
                    a->second / b->second, a->second, b->second);
    }

    // The program's exit code: 1 when a benchmark stopped on an error (its message is in the
    // console's report).
    int exitCode() const { return failed_ ? 1 : 0; }

private:
    bool failed_ = false;
    std::map<std::string, double> times_;
    std::map<std::string, bool> medians_;
};

} // namespace tarvo::bench
