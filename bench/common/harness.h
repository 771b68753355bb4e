// Self-timed measurements for programs where Google Benchmark is not built (the MinGW builds run
// under Wine). Every case returns the microseconds of one run it timed itself, so set-up and
// clean-up stay outside; the cases compared with each other run interleaved, round after round,
// so a slow phase of the machine hits all of them alike. The median of the rounds is reported.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace vm::bench {

using Clock = std::chrono::steady_clock;  // QueryPerformanceCounter under MinGW

inline double microsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

struct Samples {
    std::vector<double> us;
    double quantile(double q) const {
        if (us.empty()) return 0;
        std::vector<double> s = us;
        std::sort(s.begin(), s.end());
        const auto i = static_cast<std::size_t>(q * static_cast<double>(s.size() - 1) + 0.5);
        return s[std::min(i, s.size() - 1)];
    }
    double median() const { return quantile(0.5); }
    double low() const { return quantile(0.0); }
    double p90() const { return quantile(0.9); }
};

struct Case {
    std::string name;
    std::function<double()> run;  // one timed run, microseconds
};

// warmup rounds are run and dropped, then rounds are kept.
inline std::vector<Samples> interleaved(const std::vector<Case>& cases, int rounds, int warmup = 3) {
    std::vector<Samples> out(cases.size());
    for (int r = -warmup; r < rounds; ++r)
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const double us = cases[i].run();
            if (r >= 0) out[i].us.push_back(us);
        }
    return out;
}

// Repeats a cheap operation inner times per round and reports microseconds per operation.
inline std::function<double()> perOp(std::function<void()> op, int inner) {
    return [op = std::move(op), inner] {
        const auto t0 = Clock::now();
        for (int i = 0; i < inner; ++i) op();
        return microsSince(t0) / inner;
    };
}

inline void printRow(const std::string& label, const Samples& s, int decimals = 1) {
    std::printf("| %-44s | %10.*f | %10.*f | %10.*f |\n", label.c_str(), decimals, s.median(), decimals, s.low(), decimals,
                s.p90());
}

inline void printHeader(const char* title) {
    std::printf("\n### %s\n\n", title);
    std::printf("| %-44s | %10s | %10s | %10s |\n", "case", "median us", "min us", "p90 us");
    std::printf("|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(12, '-').c_str(),
                std::string(12, '-').c_str(), std::string(12, '-').c_str());
}

inline void printRatio(const std::string& label, double num, double den, const char* goal) {
    std::printf("- %s: %.2f (goal: %s)\n", label.c_str(), den > 0 ? num / den : 0.0, goal);
}

}  // namespace vm::bench
