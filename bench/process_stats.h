#pragma once

namespace dusk::bench {

// The resident set of this process in MiB (VmRSS of /proc/self/status); 0 when unknown.
double resident_mib();
// The same after handing the allocator's free pages back to the system (malloc_trim), so the
// figure is what the process holds rather than what glibc keeps cached for reuse.
double trimmed_resident_mib();

}  // namespace dusk::bench
