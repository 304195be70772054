#include "platform/end_program.h"

#include <cstdio>

#include <windows.h>

namespace mirutena::platform {

void endProgramNow()
{
    std::fflush(nullptr);
    ExitProcess(0);
}

} // namespace mirutena::platform
