#include "headless/console.h"
#include "headless/form1_window.h"
#include "platform/local_time.h"
#include "platform/random_source.h"

#include <unistd.h>

#include <cstdio>

// The gadget without a display: commands on stdin, what it shows and asks
// on stdout (headless/form1_window.h lists the commands). Ends with the
// input, or through the menu's exit command.
int main()
{
    mirutena::headless::Console console(STDIN_FILENO, stdout);
    mirutena::platform::SystemClock clock;
    mirutena::platform::SystemRandom random;
    mirutena::headless::Form1Window window(clock, random, console);
    window.run();
    return 0;
}
