#include "common/gadget.h"

#include "common/face_choice.h"
#include "core/faces.h"
#include "core/texts.h"
#include "core/tick_schedule.h"

#include <cstdio>

namespace mirutena::common {

using enum core::ElementName;

Gadget::Gadget(FrontEnd &frontEnd, platform::Clock &clock, platform::RandomSource &random)
    : frontEnd_(frontEnd)
    , clock_(clock)
    , face_(chooseFace(
          core::japaneseFaces, shownCharacters(),
          [&](std::string_view face) { return frontEnd.faceInstalled(face); },
          [&](std::string_view face, std::string_view characters) {
              return frontEnd.glyphsInFace(face, characters);
          }))
    , form_([this](core::ElementId id) { return pictures_.designPicture(id); },
          [&frontEnd](const core::LabelStyle &style, std::string_view text) {
              return frontEnd.measureText(style, text);
          },
          clock, random, *this)
    // Before Form_Load, so that start() tells what it showed.
    , told_(form_.elements())
{
    if (frontEnd.glyphsInFace(face_, clockCharacters) < core::characterCount(clockCharacters)) {
        std::fputs(noUsableFaceLine(core::japaneseFaces).c_str(), stderr);
        // At once: a program that runs on may keep a file's buffer to its end.
        std::fflush(stderr);
    }
    form_.Form_Load();
    // The first show paints the whole client area anyway.
    form_.elements().clearDamage();
}

void Gadget::start()
{
    if (const core::ToldNames::Changes changed = told_.takeChanges(); changed.any())
        frontEnd_.tellNamesChanged(changed);
    armTimer1();
}

void Gadget::Timer1_Timer()
{
    form_.Timer1_Timer();
    showChanges();
    armTimer1();
}

void Gadget::armTimer1()
{
    // Re-armed from the clock at every tick, so that each tick comes just
    // after the wall clock's second turns and no drift builds up.
    frontEnd_.armTimer(core::nextTickDelay(clock_.millisecond()));
}

void Gadget::showChanges()
{
    core::ElementTable &table = form_.elements();
    if (!table.damage().empty()) {
        frontEnd_.repaintAreas(table.damage());
        table.clearDamage();
    }
    if (const core::ToldNames::Changes changed = told_.takeChanges(); changed.any())
        frontEnd_.tellNamesChanged(changed);
}

void Gadget::mousePress(int x, int y, std::int16_t button, std::int16_t shift)
{
    form_.mousePress(x, y, button, shift);
    showChanges();
}

void Gadget::popupMenu()
{
    run(frontEnd_.popupMenu({}));
}

void Gadget::openMenuFromKeyboard()
{
    const core::Rect portrait = form_.elements().at({ Image5, 0 }).pixelRect();
    run(frontEnd_.popupMenu(
        { false, portrait.x + portrait.width / 2, portrait.y + portrait.height / 2, true }));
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

} // namespace mirutena::common
