// Linked into each program that holds the OpenMP runtime from its static archive. The
// runtime reads its settings in a constructor of its own; this one, of a higher priority,
// runs before it.
#include <cstdlib>

namespace {

// A team's idle threads sleep as soon as a parallel region ends, instead of spinning for
// milliseconds: the job's own threads (the travel regions' makers, the cooling walk, the
// G-code formatters and writer) then get the cores, and nothing else is slower. A policy
// the user set is kept.
__attribute__((constructor(101))) void idleThreadsSleep()
{
    ::setenv("OMP_WAIT_POLICY", "passive", 0);
}

} // namespace
