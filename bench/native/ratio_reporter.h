// A console reporter that also keeps each benchmark's time, so main() can print the ratios of the
// cases that ran side by side in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace vm::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Plain text: the output goes to files and the README as it is.
    RatioReporter() : ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) {
                errors_++;
                continue;
            }
            // With repetitions only the median counts; a single run stands for itself.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            std::string name = r.benchmark_name();
            const auto cut = name.find("_median");
            if (cut != std::string::npos) name.erase(cut);
            ns_[name] = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMicrosecond ? 1e3
                                                   : r.time_unit == benchmark::kMillisecond ? 1e6 : 1.0);
        }
    }
    // Time of a benchmark in nanoseconds; 0 when it did not run.
    double ns(const std::string& name) const {
        auto it = ns_.find(name);
        return it == ns_.end() ? 0 : it->second;
    }
    void ratio(const std::string& label, const std::string& num, const std::string& den) const {
        const double a = ns(num), b = ns(den);
        // Below 1 with three places, so that a small fraction does not print as 0.0.
        if (a > 0 && b > 0) std::printf(a < b ? "%-60s %10.3f\n" : "%-60s %10.1f\n", label.c_str(), a / b);
    }
    int errors() const { return errors_; }

private:
    std::map<std::string, double> ns_;
    int errors_ = 0;
};

}  // namespace vm::bench
