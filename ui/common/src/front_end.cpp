#include "common/front_end.h"

#include "platform/end_program.h"

namespace mirutena::common {

void FrontEnd::endProgram()
{
    // Not std::exit, which would run the static destructors, a toolkit's
    // among them, while its windows still live; nor the toolkit's own quit,
    // which returns only once its event loop has wound down.
    platform::endProgramNow();
}

} // namespace mirutena::common
