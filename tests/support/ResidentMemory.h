#pragma once
#include <QtGlobal>

namespace quenvia::test {

// The process's resident memory now and its peak, in bytes (Linux /proc/self/status; -1 elsewhere).
qint64 residentBytes();
qint64 residentPeakBytes();
// Sets the peak back to what the process holds now (5 into /proc/self/clear_refs); false when it cannot.
bool resetResidentPeak();

} // namespace quenvia::test
