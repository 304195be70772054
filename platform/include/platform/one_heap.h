#pragma once

namespace mirutena::platform {

// Lets every thread of the process allocate from the one heap, where the C
// library would give each new thread an arena of its own: the gadget's few
// threads allocate little and rarely at once, and each arena keeps written
// pages of its own for the life of the process. Left to the user where the
// environment sets the arena count. Call before any thread starts.
void shareOneHeapAcrossThreads();

} // namespace mirutena::platform
