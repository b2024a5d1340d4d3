#pragma once

// A benchmark main that prints, after the usual table, one line per ratio of a
// benchmark's time to its reference in the same run, for scripts:
//   ratio <name> <value> limit <limit> <ok|over>
// A reference is another benchmark of the run or a fixed budget in nanoseconds;
// a benchmark that times both sides itself reports the ratio as a counter. The
// median of the repetitions is used when a benchmark repeats.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Ratio {
    std::string name;
    std::string benchmark;
    // Another benchmark of the run; when empty, budgetNs is the reference.
    std::string reference;
    double budgetNs = 0.0;
    double limit = 1.0;
    // When set, the benchmark's counter of this name is the ratio.
    std::string counter;

    static Ratio ToBudget(std::string name, std::string benchmark, double budgetNs, double limit) {
        return {std::move(name), std::move(benchmark), {}, budgetNs, limit, {}};
    }
    static Ratio FromCounter(std::string name, std::string benchmark, std::string counter,
                             double limit) {
        return {std::move(name), std::move(benchmark), {}, 0.0, limit, std::move(counter)};
    }
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal: their codes would stand before the ratio
    // lines of a log and hide them from a script reading lines that start so.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) {
                continue;
            }
            double ns =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) {
                name += "/" + run.run_name.args;
            }
            // A median replaces the single runs it sums up.
            if (median || medians_.count(name) == 0) {
                times_[name] = ns;
                for (const auto& [key, value] : run.counters) {
                    counters_[name + "#" + key] = value.value;
                }
            }
            if (median) {
                medians_[name] = true;
            }
        }
    }

    // Nanoseconds per iteration of a benchmark of this run; negative when it did not run.
    double TimeNs(const std::string& name) const {
        auto it = times_.find(name);
        return it == times_.end() ? -1.0 : it->second;
    }
    double Counter(const std::string& name, const std::string& counter) const {
        auto it = counters_.find(name + "#" + counter);
        return it == counters_.end() ? -1.0 : it->second;
    }

private:
    std::map<std::string, double> times_;
    std::map<std::string, double> counters_;
    std::map<std::string, bool> medians_;
};

inline int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const Ratio& r : ratios) {
        double value = reporter.TimeNs(r.benchmark);
        double reference = r.reference.empty() ? r.budgetNs : reporter.TimeNs(r.reference);
        if (!r.counter.empty()) {
            value = reporter.Counter(r.benchmark, r.counter);
            reference = 1.0;
        }
        if (value < 0 || reference <= 0) {
            std::printf("ratio %s n/a limit %.2f skipped\n", r.name.c_str(), r.limit);
            continue;
        }
        double ratio = value / reference;
        std::printf("ratio %s %.3f limit %.2f %s\n", r.name.c_str(), ratio, r.limit,
                    ratio <= r.limit ? "ok" : "over");
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace bench
