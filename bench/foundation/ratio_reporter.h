// The one runner of every bench binary. A binary names its comparisons (a measure, its anchor and
// the goal the measure must reach, if it has one) and hands them to RunWithRatios, which runs
// the registered benchmarks with repetitions in random interleaving and then prints one table
// from the medians of the repetitions. See bench/README.md.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ktfoundation {
namespace bench {

// What a measure must reach against its anchor.
struct Goal {
  enum class Kind { kNone, kRatioAtMost, kAddsLessThan };
  Kind kind = Kind::kNone;
  double limit = 0;  // the ratio, or the time the measure may add, in nanoseconds

  // The median of the measure at most `ratio` times the anchor's.
  static Goal RatioAtMost(double ratio) { return Goal{Kind::kRatioAtMost, ratio}; }
  // The median of the measure less than `milliseconds` above the anchor's.
  static Goal AddsLessThanMs(double milliseconds) {
    return Goal{Kind::kAddsLessThan, milliseconds * 1e6};
  }
};

// A measured benchmark and its anchor, by their full run names ("BM_X/threads:8", ...).
struct Ratio {
  std::string measured;
  std::string anchor;
  Goal goal = {};
};

namespace internal {

inline std::string TimeText(double nanoseconds) {
  char text[32];
  if (nanoseconds >= 1e6) {
    std::snprintf(text, sizeof text, "%.3g ms", nanoseconds / 1e6);
  } else if (nanoseconds >= 1e3) {
    std::snprintf(text, sizeof text, "%.3g us", nanoseconds / 1e3);
  } else {
    std::snprintf(text, sizeof text, "%.3g ns", nanoseconds);
  }
  return text;
}

inline std::string GoalText(const Goal& goal) {
  char text[32];
  switch (goal.kind) {
    case Goal::Kind::kRatioAtMost:
      std::snprintf(text, sizeof text, "<= %.2fx", goal.limit);
      return text;
    case Goal::Kind::kAddsLessThan:
      return "adds < " + TimeText(goal.limit);
    case Goal::Kind::kNone:
      break;
  }
  return "-";
}

// A run's name without the settings a benchmark may give itself ("/min_time:0.050",
// "/repeats:30", ...), so that comparisons name runs the same whatever their settings.
inline std::string NameOf(const std::string& run) {
  static const char* const kSettings[] = {
      "min_time:", "min_warmup_time:", "repeats:", "iterations:"};
  std::string name;
  size_t start = 0;
  while (start <= run.size()) {
    size_t end = run.find('/', start);
    if (end == std::string::npos) end = run.size();
    const std::string part = run.substr(start, end - start);
    bool setting = false;
    for (const char* prefix : kSettings) setting = setting || part.rfind(prefix, 0) == 0;
    if (!setting) name += (name.empty() ? "" : "/") + part;
    start = end + 1;
  }
  return name;
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One line of the table.
struct Row {
  std::string measured;
  std::string anchor;
  double measuredNs = 0;  // medians; 0 when not run
  double anchorNs = 0;
  size_t measuredRuns = 0;
  size_t anchorRuns = 0;
  std::string goal;
  std::string met;  // "yes", "no", "-" without a goal, "not run", "error" (the run stopped)

  double RatioOf() const { return anchorNs > 0 ? measuredNs / anchorNs : 0; }
};

// Keeps the time of every repetition of every run, and prints the runs that are not repeated and
// the aggregates of those that are, as the console does.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1 || run.error_occurred) {
        shown.push_back(run);
      }
      if (run.error_occurred) {
        errors_[NameOf(run.benchmark_name())] = run.error_message;
        continue;
      }
      const double ns =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
      if (run.run_type == Run::RT_Iteration) {
        times_[NameOf(run.benchmark_name())].push_back(ns);
      } else if (run.aggregate_name == "median") {
        // A benchmark that reports only its aggregates still has its median.
        medians_[NameOf(run.run_name.str())] = {ns, static_cast<size_t>(run.repetitions)};
      }
    }
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
  }

  Row RowOf(const Ratio& ratio) const {
    Row row;
    row.measured = ratio.measured;
    row.anchor = ratio.anchor;
    row.goal = GoalText(ratio.goal);
    const bool both = MedianOf(NameOf(ratio.measured), row.measuredNs, row.measuredRuns) &
                      MedianOf(NameOf(ratio.anchor), row.anchorNs, row.anchorRuns);
    if (!both || row.anchorNs <= 0) {
      const bool failed =
          errors_.count(NameOf(ratio.measured)) + errors_.count(NameOf(ratio.anchor));
      row.met = failed ? "error" : "not run";
    } else if (ratio.goal.kind == Goal::Kind::kRatioAtMost) {
      row.met = row.RatioOf() <= ratio.goal.limit ? "yes" : "no";
    } else if (ratio.goal.kind == Goal::Kind::kAddsLessThan) {
      row.met = row.measuredNs - row.anchorNs < ratio.goal.limit ? "yes" : "no";
    } else {
      row.met = "-";
    }
    return row;
  }

 private:
  bool MedianOf(const std::string& name, double& median, size_t& runs) const {
    const auto found = times_.find(name);
    if (found != times_.end() && !found->second.empty()) {
      median = Median(found->second);
      runs = found->second.size();
      return true;
    }
    const auto aggregate = medians_.find(name);
    if (aggregate == medians_.end()) return false;
    median = aggregate->second.first;
    runs = aggregate->second.second;
    return true;
  }

  std::map<std::string, std::vector<double>> times_;
  std::map<std::string, std::pair<double, size_t>> medians_;
  std::map<std::string, std::string> errors_;  // what stopped a benchmark, by name
};

inline void PrintTable(const std::vector<Row>& rows) {
  size_t width = 8;
  for (const Row& row : rows) width = std::max(width, row.measured.size() + row.anchor.size() + 4);
  std::printf("\n%-*s %10s %10s %8s %14s  %s\n", static_cast<int>(width), "measure vs anchor",
              "ours", "anchor", "ratio", "goal", "met");
  for (const Row& row : rows) {
    const std::string name = row.measured + " vs " + row.anchor;
    char ratio[16] = "-";
    if (row.anchorNs > 0) std::snprintf(ratio, sizeof ratio, "%.3fx", row.RatioOf());
    std::printf("%-*s %10s %10s %8s %14s  %s\n", static_cast<int>(width), name.c_str(),
                row.measuredRuns > 0 ? TimeText(row.measuredNs).c_str() : "-",
                row.anchorRuns > 0 ? TimeText(row.anchorNs).c_str() : "-", ratio, row.goal.c_str(),
                row.met.c_str());
  }
  std::printf("(medians of the repetitions; ratio = ours / anchor, below 1 is faster)\n");
}

// One tab-separated line per row, for scripts/dev.sh to gather: binary, measure, anchor, the two
// medians in ns, the ratio, the goal, whether it is met, and the two repetition counts.
inline void AppendRows(const char* path, const char* binary, const std::vector<Row>& rows) {
  FILE* out = std::fopen(path, "a");
  if (out == nullptr) {
    std::fprintf(stderr, "bench: cannot append to %s\n", path);
    return;
  }
  const char* slash = std::strrchr(binary, '/');
  const char* name = slash != nullptr ? slash + 1 : binary;
  for (const Row& row : rows) {
    std::fprintf(out, "%s\t%s\t%s\t%.6g\t%.6g\t%.6g\t%s\t%s\t%zu\t%zu\n", name,
                 row.measured.c_str(), row.anchor.c_str(), row.measuredNs, row.anchorNs,
                 row.RatioOf(), row.goal.c_str(), row.met.c_str(), row.measuredRuns,
                 row.anchorRuns);
  }
  std::fclose(out);
}

inline std::string EnvironmentOr(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

}  // namespace internal

// Runs every registered benchmark and prints the table of the comparisons. Unless the command
// line says otherwise, each benchmark runs TAV_BENCH_REPETITIONS times (12) for at least
// TAV_BENCH_MIN_TIME seconds (0.1) each, all repetitions of all benchmarks in random order, so
// that a change of the machine's load falls on measures and anchors alike.
// --tav_results=<file> also appends the table's rows to the file.
inline int RunWithRatios(int argc, char** argv, std::vector<Ratio> ratios) {
  static std::string repetitions =
      "--benchmark_repetitions=" + internal::EnvironmentOr("TAV_BENCH_REPETITIONS", "12");
  static std::string minTime =
      "--benchmark_min_time=" + internal::EnvironmentOr("TAV_BENCH_MIN_TIME", "0.1");
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> args = {argv[0], interleave, repetitions.data(), minTime.data()};
  const char* results = nullptr;
  static const char kResultsFlag[] = "--tav_results=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kResultsFlag, sizeof kResultsFlag - 1) == 0) {
      results = argv[i] + sizeof kResultsFlag - 1;
    } else {
      args.push_back(argv[i]);  // after the defaults, so that the caller's flags win
    }
  }
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  internal::TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::vector<internal::Row> rows;
  for (const Ratio& ratio : ratios) rows.push_back(reporter.RowOf(ratio));
  internal::PrintTable(rows);
  if (results != nullptr) internal::AppendRows(results, argv[0], rows);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
}  // namespace ktfoundation
