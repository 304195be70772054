#pragma once

namespace mirutena::core {

// What Form1's handlers ask of the window system. common::Gadget answers
// through its front end; the core's tests answer with a spy.
class WindowSystem
{
public:
    virtual ~WindowSystem() = default;
    // Pops up the window's menu at the pointer; returns when it has closed.
    virtual void popupMenu() = 0;
    // Shows the version dialog modally; returns when it has been closed.
    virtual void showVersionDialog() = 0;
    // Ends the program at once.
    virtual void endProgram() = 0;
};

} // namespace mirutena::core
