// Preloaded into the gadget to leak at start: blocks that nothing points to
// once the constructor returns. Several of them, so that a stray copy of the
// last pointer left in a register or on the stack cannot hide them all.
#include <cstdlib>

namespace {

[[gnu::constructor]] void leakAtStart()
{
    for (int i = 0; i < 8; ++i) {
        auto *block = static_cast<volatile char *>(std::malloc(100));
        block[0] = 1;
    }
}

} // namespace
