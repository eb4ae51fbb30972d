#pragma once

// The kernel's own count of this process's memory, from /proc/self/status. A parent's wait4
// figure would also hold what the parent had resident when it started the child.

namespace measure {

// Resident memory now (VmRSS), in KiB.
long residentKiB();
// The highest resident memory so far (VmHWM), in KiB.
long peakResidentKiB();
// The address space mapped now (VmSize), in KiB.
long mappedKiB();

} // namespace measure
