// Prints the console report, then each measured benchmark's time as a ratio of its anchor's,
// both from the same run.
#ifndef TAV_BENCH_CEF_RATIO_REPORTER_H_
#define TAV_BENCH_CEF_RATIO_REPORTER_H_

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tav::cef::bench {

struct Ratio {
  std::string measured;
  std::string anchor;
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        times_[run.benchmark_name()] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nratio (time of the measured / time of its anchor)\n");
    for (const Ratio& ratio : ratios_) {
      const auto measured = times_.find(ratio.measured);
      const auto anchor = times_.find(ratio.anchor);
      if (measured == times_.end() || anchor == times_.end() || anchor->second <= 0) continue;
      std::printf("  %-32s vs %-32s %8.2f\n", ratio.measured.c_str(), ratio.anchor.c_str(),
                  measured->second / anchor->second);
    }
  }

 private:
  std::vector<Ratio> ratios_;
  std::map<std::string, double> times_;
};

inline int RunWithRatios(int argc, char** argv, std::vector<Ratio> ratios) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(std::move(ratios));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace tav::cef::bench

#endif  // TAV_BENCH_CEF_RATIO_REPORTER_H_
