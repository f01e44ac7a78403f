// Google Benchmark runs whose failed cases fail the program (see BenchMain.h).
#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <vector>

namespace {

// The console's report, and the figures and failures it passes on.
class PairReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration && run.aggregate_name != "median") continue;
      // The case and its arguments, without the run's settings, so that a pair's names agree.
      const std::string name =
          run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
      if (run.error_occurred) {
        failed.push_back(run.run_name.str() + ": " + run.error_message);
        continue;
      }
      // In milliseconds, whatever unit the case reports in.
      ms[name] = run.GetAdjustedRealTime() *
                 benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                 benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> ms;
  std::vector<std::string> failed;
};

}  // namespace

int runBenchmarks(int argc, char** argv, std::initializer_list<BenchPair> pairs) {
  benchmark::Initialize(&argc, argv);
  PairReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const BenchPair& pair : pairs)
    for (const auto& [name, oursMs] : reporter.ms) {
      if (name.rfind(pair.ours, 0) != 0) continue;
      const std::string rest = name.substr(pair.ours.size());
      if (!rest.empty() && rest.front() != '/') continue;
      const auto floor = reporter.ms.find(pair.floor + rest);
      if (floor == reporter.ms.end()) continue;
      std::printf("%-40s ours %9.2f ms / floor %9.2f ms = %5.2f\n", name.c_str(), oursMs,
                  floor->second, floor->second > 0 ? oursMs / floor->second : 0.0);
    }
  for (const std::string& f : reporter.failed) std::printf("FAILED %s\n", f.c_str());
  std::fflush(stdout);
  return reporter.failed.empty() ? 0 : 1;
}
