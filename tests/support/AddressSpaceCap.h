#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <functional>

#include <sys/resource.h>
#include <unistd.h>

// Runs `step` in a child process whose address space may grow by `headroomBytes` at most:
// a request for gigabytes, which an overcommitting machine would grant, fails there
// (std::bad_alloc, or the sanitizer's out-of-memory report) and ends the child with a
// non-zero code. Expects the child to exit 0, that is `step` returned true, threw nothing
// and stayed under the cap.
inline void expectWithinAddressSpaceCap(const std::function<bool()>& step,
                                        size_t headroomBytes = size_t(256) << 20)
{
    EXPECT_EXIT(
        {
            std::ifstream statm("/proc/self/statm");
            unsigned long long pages = 0;
            statm >> pages;
            rlimit limit{};
            getrlimit(RLIMIT_AS, &limit);
            limit.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + headroomBytes;
            int code = 3;  // the cap could not be set
            if (pages > 0 && setrlimit(RLIMIT_AS, &limit) == 0) {
                try {
                    code = step() ? 0 : 1;
                } catch (...) {
                    code = 2;
                }
            }
            std::_Exit(code);  // no exit handlers: the child's leak check is the parent's
        },
        ::testing::ExitedWithCode(0), "");
}
