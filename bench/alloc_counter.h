// Heap allocations made by this process, counted by the benchmark binary's
// own operator new.
#pragma once

unsigned long long HeapAllocations();
