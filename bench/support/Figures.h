#pragma once
// The figures of every benchmark run, kept as the console shows them, so that
// a benchmark's main() can set a run against its baseline from the same run.

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace bench {

struct Figures {
    double seconds = 0;     // wall (or manual) time of one iteration
    double cpuSeconds = 0;  // the benchmark thread's CPU time of one iteration, less shaken by a busy machine
    std::map<std::string, double> counters;  // e.g. "bytes_per_second"
};

// A console reporter that also keeps the figures of each benchmark under its
// name: the function name, then "/" and the arguments when it has any
// ("BM_Compress/0"). With repetitions the median stands for the benchmark;
// failed runs are left out.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (!median && (run.run_type != Run::RT_Iteration || run.iterations == 0)))
                continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            if (!median && medians_.count(name))
                continue;
            const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
            Figures& figures = figures_[name];
            figures.seconds = run.GetAdjustedRealTime() / unit;
            figures.cpuSeconds = run.GetAdjustedCPUTime() / unit;
            figures.counters.clear();
            for (const auto& [counter, value] : run.counters)
                figures.counters[counter] = value.value;
            if (median)
                medians_.insert(name);
        }
    }

    // Whether name ran without failing.
    bool has(const std::string& name) const { return figures_.count(name) > 0; }
    // The figures of name; all 0 when it did not run.
    const Figures& at(const std::string& name) const
    {
        static const Figures none;
        const auto found = figures_.find(name);
        return found == figures_.end() ? none : found->second;
    }
    double seconds(const std::string& name) const { return at(name).seconds; }
    double cpuSeconds(const std::string& name) const { return at(name).cpuSeconds; }
    // A counter of name; 0 when it has none.
    double counter(const std::string& name, const std::string& counter) const
    {
        const Figures& figures = at(name);
        const auto found = figures.counters.find(counter);
        return found == figures.counters.end() ? 0 : found->second;
    }

private:
    std::map<std::string, Figures> figures_;
    std::set<std::string> medians_;
};

}  // namespace bench
