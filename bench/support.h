// What the benchmark groups share: the run's folder, small file helpers and
// starting a helper program whose report is read from its standard output.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace vekbench {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point from, Clock::time_point to);

// VEK_BENCH_SMOKE set (and not "0"): every benchmark once, with small sizes.
bool Smoke();

// The run's folder and its subfolders, made on first use; the subfolders'
// regular files and the folders themselves are removed at the end.
std::string& BaseFolder();
std::string Folder(const std::string& name);
void EmptyFolder(const std::string& folder);
void RemoveBaseFolder();

std::string ReadWholeFile(const std::string& path);
bool WriteAll(int fd, const char* data, size_t size);
uint64_t FreeBytes(const std::string& folder);
uint64_t FileBytes(const std::string& path);

// The programs built beside the benchmark: vekturo_peak_memory,
// vekturo_tool_run, vekturo_read_speed.
std::string HelperPath(const std::string& name);

// Starts `argv` (argv[0] a path) with its standard output into a pipe and
// waits for it. Returns false when it cannot be started or does not exit 0;
// `report` holds what it printed.
bool RunHelper(const std::vector<std::string>& argv, std::string& report);

// The CPUs this process may run on, as "3 CPUs: 12-14" (taskset narrows them).
std::string CpuSet();

}  // namespace vekbench
