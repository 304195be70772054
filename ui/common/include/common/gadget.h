#pragma once

#include "assets/pictures.h"
#include "common/front_end.h"
#include "common/painter.h"
#include "common/reduced_scene.h"
#include "common/scale.h"
#include "common/ver_info.h"
#include "core/elements.h"
#include "core/eye_patches.h"
#include "core/form1.h"
#include "core/shown_names.h"
#include "core/window_system.h"
#include "platform/local_time.h"
#include "platform/random_source.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace mirutena::common {

// The gadget as every front end runs it: core::Form1 on the built-in
// pictures, driven by the front end's events and told what to show through
// FrontEnd. Every call that may change what is shown ends with one repaint of
// exactly the areas that changed (of a blink, only the pixels where the two
// eye frames differ), and the screen reader is told which names changed.
// What the front end and the eyes hold for a portrait that is no longer
// shown (its images, its eye patches) is dropped. At a fractional scale it
// keeps the reduced scene up to date before each repaint, which then covers
// the device pixels around each change too (Scale::repaintArea).
class Gadget final : private core::WindowSystem
{
public:
    // Chooses the face (one line on stderr where the face drawn cannot show
    // the clock), builds the elements and runs Form_Load. The front end
    // is asked only about faces until start().
    Gadget(FrontEnd &frontEnd, platform::Clock &clock, platform::RandomSource &random);
    Gadget(const Gadget &) = delete;
    Gadget &operator=(const Gadget &) = delete;

    // Once the front end's window exists: asks for the first paint, of the
    // whole client area, tells the screen reader what Form_Load showed and
    // arms the first tick, about a second away.
    void start();

    // One tick as Timer1 delivers it: the gadget's tick, the repaint of what
    // changed, and the timer armed for the next second.
    void Timer1_Timer();
    // A press at a device pixel of the client area, on the design pixel
    // drawn there; a right press on the portrait pops up the menu at the
    // pointer, and the chosen command runs once it has closed.
    void mousePress(int x, int y, MouseButton button, HeldKeys keys);
    // The menu asked for from the keyboard: over the middle of the portrait,
    // where a right press would open it, in device pixels.
    void openMenuFromKeyboard();
    // Runs a menu command: the version dialog or the end of the program.
    void run(Command command);
    // The front end measures at a new scale: every label takes its size anew.
    void remeasure();
    // The device pixels to a design pixel, the desktop's own, from now on:
    // the labels measured anew, the scene built or dropped. The front end
    // then repaints its whole client area at the new size. 1 until set.
    void setScale(Scale scale);
    Scale scale() const { return scale_; }
    // What the pictures show at a fractional scale; inactive at a whole one.
    const ReducedScene &scene() const { return scene_; }

    // The face of every text; empty for the front end's default face.
    std::string_view face() const { return face_; }
    const assets::Form1Pictures &pictures() const { return pictures_; }
    core::Form1 &form() { return form_; }
    const core::Form1 &form() const { return form_; }
    const core::ElementTable &elements() const { return form_.elements(); }
    // The eyes' pre-composed patches, shared with the painter.
    core::EyePatches &eyePatches() { return patches_; }
    // The paint loop over the elements, the eye patches and the scene: the
    // front end paints every area through it onto its canvas.
    Painter &painter() { return painter_; }
    // The version dialog, once it has been asked for.
    const VerInfo *verInfo() const { return verInfo_ ? &*verInfo_ : nullptr; }

private:
    void popupMenu() override;
    void showVersionDialog() override;
    void endProgram() override;

    void showChanges(std::optional<int> frameBefore = std::nullopt);
    void armTimer1();
    void releasePortrait(const core::Picture *portrait);
    // The damage, into the vector given, a blink narrowed to where its frames differ.
    std::vector<core::Rect> &narrowed(std::span<const core::Rect> damage,
        std::optional<int> frameBefore, std::vector<core::Rect> &into);

    FrontEnd &frontEnd_;
    platform::Clock &clock_;
    assets::Form1Pictures pictures_;
    std::string_view face_;
    core::Form1 form_;
    core::ToldNames told_;
    core::EyePatches patches_;
    Scale scale_;
    ReducedScene scene_;
    Painter painter_;
    // Reused, so that a tick never allocates.
    std::vector<core::Rect> repaint_;
    std::vector<core::Rect> changedPictures_;
    std::optional<VerInfo> verInfo_;
};

} // namespace mirutena::common
