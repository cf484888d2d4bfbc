// The benchmarks of the reading, tool and linearity targets, each measured
// as a ratio within one run: Read/<bank>/<size>, Inspect/<bank>/<size>,
// ToolWrite/<bank>/<N>, Linear/<what>/12. The writing targets are
// Write/<layout>/<N> of the main suite.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vekbench {

// One benchmark's figures for the summary (its median when repeated).
struct Figures {
  std::map<std::string, double> counters;
  double seconds = 0.0;  // per iteration
  std::string error;
};
using FindFigures = std::function<const Figures*(const std::string&)>;

struct TargetPlan {
  std::vector<std::string> write_layouts;  // library / floor
  std::vector<long> write_sizes;
  std::vector<std::string> read_banks;     // a file of read_bytes each
  std::vector<std::string> inspect_banks;  // the same files
  uint64_t read_bytes = 0;
  std::vector<std::string> tool_banks;
  std::vector<long> tool_sizes;
  long linear_small = 0, linear_large = 0;  // payments
};
TargetPlan MakeTargetPlan(bool smoke);

void RegisterTargetBenchmarks(const TargetPlan& plan);

// Prints every target beside its figure. Returns whether a benchmark that
// ran failed.
bool PrintTargets(const FindFigures& find, const TargetPlan& plan);

// Removes the files the target benchmarks keep between repetitions.
void RemoveTargetFiles();

}  // namespace vekbench
