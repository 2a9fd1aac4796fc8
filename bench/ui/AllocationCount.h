#pragma once
// Counts the allocations the program makes through operator new, so a
// benchmark can show that a hot path makes none. Link AllocationCount.cpp
// into the benchmark: it replaces the global operator new.
namespace gs::bench {
long long Allocations();
}  // namespace gs::bench
