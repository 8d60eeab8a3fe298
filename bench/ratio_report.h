#pragma once

// The ending every benchmark of ours shares: the usual console report, then the median of each
// "Ours..." run divided by its peer's ("Peer...", "Reference..."), so a reader sees at once how
// far ours is from the thing it is measured against; optionally each of ours as a share of a
// time budget.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace hvw::bench {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // `peer` is the name prefix of the peer's runs; `unit` says what a time is per.
    RatioReporter(std::string peer, std::string unit)
        : peer_(std::move(peer)), unit_(std::move(unit)) {}

    // Also print each of ours as a share of a time it must fit in ("the frame's airtime").
    void AddBudget(std::string what, double seconds) {
        budget_what_ = std::move(what);
        budget_seconds_ = seconds;
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Aggregate &&
                run.aggregate_name == "median") {
                time_per_iteration_[run.run_name.str()] = run.GetAdjustedCPUTime();
                seconds_per_iteration_[run.run_name.str()] =
                    run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const std::string ours = "Ours";
        std::printf("\nours / %s (time per %s)\n", Lower(peer_).c_str(), unit_.c_str());
        for (const auto& [name, time] : time_per_iteration_) {
            if (name.rfind(ours, 0) != 0) {
                continue;
            }
            const std::string operation = name.substr(ours.size());
            const auto peer = time_per_iteration_.find(peer_ + operation);
            if (peer != time_per_iteration_.end() && peer->second > 0) {
                std::printf("  %-48s %5.2f\n", operation.c_str(), time / peer->second);
            }
        }
        if (budget_seconds_ <= 0) {
            return;
        }
        std::printf("\nours as a share of %s\n", budget_what_.c_str());
        for (const auto& [name, seconds] : seconds_per_iteration_) {
            if (name.rfind(ours, 0) == 0) {
                std::printf("  %-48s %5.2f%%\n", name.substr(ours.size()).c_str(),
                            100 * seconds / budget_seconds_);
            }
        }
    }

  private:
    static std::string Lower(std::string text) {
        for (char& c : text) {
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        return text;
    }

    std::string peer_;
    std::string unit_;
    std::map<std::string, double> time_per_iteration_;
    std::map<std::string, double> seconds_per_iteration_;
    std::string budget_what_;
    double budget_seconds_ = 0;
};

// Registers the pairs, runs them and reports with the ratios. Random interleaving spreads the
// repetitions of ours and the peer's over the same stretch of time, so load from elsewhere on the
// machine hits both alike; given flags still win.
template <typename RegisterPairs>
int RunPairs(int argc, char** argv, RegisterPairs register_pairs, RatioReporter reporter) {
    std::vector<char*> arguments(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 1;
    }
    register_pairs();
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace hvw::bench
