#pragma once

namespace mirutena::platform {

// Ends the process now, with status 0: no destructor, static or not, and no
// handler of the toolkit runs; stdio is flushed. In a build with the address
// sanitizer its leak check runs first, which a normal exit would have run.
[[noreturn]] void endProgramNow();

} // namespace mirutena::platform
