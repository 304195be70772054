#include "common/gadget.h"

#include "common/face_choice.h"
#include "core/faces.h"
#include "core/texts.h"
#include "core/tick_schedule.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace mirutena::common {

using enum core::ElementName;

Gadget::Gadget(FrontEnd &frontEnd, platform::Clock &clock, platform::RandomSource &random)
    : frontEnd_(frontEnd)
    , clock_(clock)
    , face_(chooseFace(
          core::japaneseFaces, shownCharacters(),
          [&](std::string_view face) { return frontEnd.faceInstalled(face); },
          [&](std::string_view face, std::string_view characters) {
              return glyphsSeen(frontEnd, face, characters);
          }))
    , form_([this](core::ElementId id) { return pictures_.designPicture(id); },
          [&frontEnd](const core::LabelStyle &style, std::string_view text) {
              return frontEnd.measureText(style, text);
          },
          clock, random, *this)
    // Before Form_Load, so that start() tells what it showed.
    , told_(form_.elements())
    // While the eyes show their start frames.
    , patches_(form_.elements())
    , scene_(form_.elements(), patches_)
    , painter_(form_.elements(), patches_, &scene_)
{
    repaint_.reserve(form_.elements().stack().size() * 2);
    changedPictures_.reserve(form_.elements().stack().size() * 2);
    if (!drawsTheClock(frontEnd, face_)) {
        std::fputs(noUsableFaceLine(core::japaneseFaces).c_str(), stderr);
        // At once: a program that runs on may keep a file's buffer to its end.
        std::fflush(stderr);
    }
    form_.Form_Load();
    // start() asks for the whole client area.
    form_.elements().clearDamage();
}

void Gadget::start()
{
    frontEnd_.repaintAreas(std::span(&core::clientArea, 1));
    if (const core::ToldNames::Changes changed = told_.takeChanges(); changed.any())
        frontEnd_.tellNamesChanged(changed);
    armTimer1();
}

void Gadget::Timer1_Timer()
{
    const core::Picture *portrait = form_.elements().at({ Image5, 0 }).picture;
    const std::optional<int> frame = patches_.shownFrame();
    form_.Timer1_Timer();
    if (const core::Picture *now = form_.elements().at({ Image5, 0 }).picture; now != portrait)
        releasePortrait(portrait);
    showChanges(frame);
    armTimer1();
}

void Gadget::releasePortrait(const core::Picture *portrait)
{
    // The store Image5(1) lies under the shown portrait: a portrait that
    // Image5(0) no longer holds is seen nowhere until it is picked again, so
    // what the front end and the eyes hold for it can go.
    if (!portrait)
        return;
    for (const core::Picture &patch : patches_.patchesOf(portrait))
        frontEnd_.forgetPicture(patch);
    patches_.forget(portrait);
    frontEnd_.forgetPicture(*portrait);
}

std::vector<core::Rect> &Gadget::narrowed(std::span<const core::Rect> damage,
    std::optional<int> frameBefore, std::vector<core::Rect> &into)
{
    into.assign(damage.begin(), damage.end());
    const std::optional<int> frameNow = patches_.shownFrame();
    if (!frameBefore || !frameNow || frameBefore == frameNow)
        return into;
    // Composed here if the front end has not: the difference needs them.
    patches_.compose();
    const std::optional<core::Rect> changed = patches_.changedBetween(*frameBefore, *frameNow);
    if (!changed)
        return into;
    const core::ElementTable &table = form_.elements();
    const core::Rect eyes[] = { table.at({ Image3, 0 }).pixelRect().intersected(core::clientArea),
        table.at({ Image4, 0 }).pixelRect().intersected(core::clientArea) };
    std::erase_if(into,
        [&](const core::Rect &area) { return std::ranges::find(eyes, area) != std::end(eyes); });
    if (!changed->isEmpty())
        into.push_back(*changed);
    return into;
}

void Gadget::armTimer1()
{
    // Re-armed from the clock at every tick, so that each tick comes just
    // after the wall clock's second turns and no drift builds up.
    frontEnd_.armTimer(core::nextTickDelay(clock_.millisecond()));
}

void Gadget::showChanges(std::optional<int> frameBefore)
{
    core::ElementTable &table = form_.elements();
    if (scene_.active()) {
        scene_.update(narrowed(table.pictureDamage(), frameBefore, changedPictures_));
        for (core::Rect &area : narrowed(table.damage(), frameBefore, repaint_))
            area = scale_.repaintArea(area);
    } else {
        narrowed(table.damage(), frameBefore, repaint_);
    }
    if (!repaint_.empty())
        frontEnd_.repaintAreas(repaint_);
    table.clearDamage();
    if (const core::ToldNames::Changes changed = told_.takeChanges(); changed.any())
        frontEnd_.tellNamesChanged(changed);
}

void Gadget::mousePress(int x, int y, MouseButton button, HeldKeys keys)
{
    constexpr std::int16_t buttonCodes[]
        = { core::leftButton, core::rightButton, core::middleButton, 0 };
    const int shift = (keys.shift ? core::shiftHeld : 0) | (keys.ctrl ? core::ctrlHeld : 0)
        | (keys.alt ? core::altHeld : 0);
    form_.mousePress(scale_.designAt(x), scale_.designAt(y),
        buttonCodes[static_cast<std::size_t>(button)], static_cast<std::int16_t>(shift));
    showChanges();
}

void Gadget::popupMenu()
{
    run(frontEnd_.popupMenu({}));
}

void Gadget::openMenuFromKeyboard()
{
    const core::Rect portrait = form_.elements().at({ Image5, 0 }).pixelRect();
    run(frontEnd_.popupMenu({ false, scale_.device(portrait.x + portrait.width / 2),
        scale_.device(portrait.y + portrait.height / 2), true }));
}

void Gadget::run(Command command)
{
    switch (command) {
    case Command::Version:
        form_.gver_Click();
        break;
    case Command::Exit:
        form_.goff_Click();
        break;
    case Command::None:
        break;
    }
}

void Gadget::showVersionDialog()
{
    if (!verInfo_)
        verInfo_.emplace(frontEnd_, face_);
    verInfo_->show();
}

void Gadget::endProgram()
{
    frontEnd_.endProgram();
}

void Gadget::remeasure()
{
    form_.elements().remeasure();
    showChanges();
}

void Gadget::setScale(Scale scale)
{
    scale_ = scale;
    scene_.setScale(scale);
    remeasure();
}

} // namespace mirutena::common
