#include "platform/end_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace mirutena::platform {
namespace {

TEST(EndProgramNowDeathTest, EndsWithStatus0FlushingStdioAndRunningNoExitHandler)
{
    EXPECT_EXIT(
        {
            // Fully buffered, so that only a flush gets the text out.
            static char buffer[256];
            std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);
            std::atexit([] { std::fputs(" and the exit handlers", stderr); });
            std::fputs("flushed", stderr);
            endProgramNow();
        },
        testing::ExitedWithCode(0), "^flushed$");
}

} // namespace
} // namespace mirutena::platform
