// Running a Google Benchmark program so that a failed case fails the program: each case that
// ends with an error is named and makes the exit code non-zero, and each of the given pairs of
// cases prints one line of ours, its floor and their ratio.
#pragma once

#include <initializer_list>
#include <string>

struct BenchPair {
  std::string ours;   // name of our case, or the start of the names of its arguments
  std::string floor;  // the floor's, whose names carry the same arguments after it
};

// Runs the benchmarks named on the command line (all by default); returns the exit code.
int runBenchmarks(int argc, char** argv, std::initializer_list<BenchPair> pairs);
