// Counts every heap allocation of a benchmark program, to show what a frame allocates. Linked
// into every program of bench/, it replaces the global operator new.
//   const long before = BenchAllocations();  StepFrame();  made = BenchAllocations() - before;
#pragma once

long BenchAllocations();
// Those made on the calling thread only (a frame's own, without the writer threads of the
// store and the analytics file).
long BenchThreadAllocations();
// Called at every allocation from then on (nullptr stops it); the hook must not allocate, or
// must guard itself against being re-entered.
void SetBenchAllocationHook(void (*hook)());
