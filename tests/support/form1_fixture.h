#pragma once

#include "core/form1.h"
#include "core/texts.h"
#include "fake_clock.h"
#include "replay_random.h"

#include <array>
#include <memory>
#include <vector>

namespace mirutena::testing {

// Records what the gadget asked of the window system.
class WindowSystemSpy final : public core::WindowSystem
{
public:
    void popupMenu() override { ++menus; }
    void showVersionDialog() override { ++dialogs; }
    void endProgram() override { ++ends; }
    int menus = 0;
    int dialogs = 0;
    int ends = 0;
};

// Blank pictures of the right sizes, one object per design-time owner, so
// that tests can tell by identity which picture an element shows.
struct FakePictures
{
    FakePictures()
    {
        for (auto &p : symbols)
            p = blank(32, 32, true);
        for (auto &p : eye1)
            p = blank(32, 32, true);
        for (auto &p : eye2)
            p = blank(32, 32, true);
        for (auto &p : portraits)
            p = blank(256, 192, false);
    }

    static std::unique_ptr<core::Picture> blank(int width, int height, bool masked)
    {
        return std::make_unique<core::Picture>(width, height,
            std::vector<std::uint32_t>(static_cast<std::size_t>(width * height)), masked);
    }

    const core::Picture *design(core::ElementId id) const
    {
        const auto i = static_cast<std::size_t>(id.index);
        switch (id.name) {
        case core::ElementName::Image1:
            return symbols[i].get();
        case core::ElementName::Image3:
            return eye1[i].get();
        case core::ElementName::Image4:
            return eye2[i].get();
        case core::ElementName::Image5:
            return id.index == 0 ? nullptr : portraits[i - 1].get();
        default:
            return nullptr;
        }
    }

    const core::Picture *symbol(int k) const { return symbols[static_cast<std::size_t>(k)].get(); }
    const core::Picture *eye1Frame(int i) const { return eye1[static_cast<std::size_t>(i)].get(); }
    const core::Picture *eye2Frame(int i) const { return eye2[static_cast<std::size_t>(i)].get(); }
    const core::Picture *portrait(int k) const
    {
        return portraits[static_cast<std::size_t>(k - 1)].get();
    }

    std::array<std::unique_ptr<core::Picture>, 5> symbols;
    std::array<std::unique_ptr<core::Picture>, 3> eye1; // start, open, closed
    std::array<std::unique_ptr<core::Picture>, 3> eye2;
    std::array<std::unique_ptr<core::Picture>, 6> portraits; // 1..6
};

// Ten pixels a character, as tall as the font: enough to see where a label
// stands and that it grows or shrinks with its text.
inline core::Size fakeMeasure(const core::LabelStyle &style, std::string_view text)
{
    return { 10 * static_cast<int>(core::characterCount(text)), style.pixelSize };
}

// A Form1 on fake pictures, clock, random source and window system.
struct Form1Fixture
{
    explicit Form1Fixture(std::vector<double> numbers = { 0.0 })
        : random(std::move(numbers))
        , form([this](core::ElementId id) { return pictures.design(id); }, fakeMeasure, clock,
              random, windowSystem)
    {
    }

    const core::Picture *shown(core::ElementName name, int index = 0) const
    {
        return form.elements().at({ name, index }).picture;
    }
    const std::string &text(core::ElementName name) const
    {
        return form.elements().at({ name, 0 }).text;
    }
    // Redraws so far, not counting the one at start-up: each makes seven draws.
    std::size_t redraws() const { return random.draws() / 7 - 1; }

    FakePictures pictures;
    FakeClock clock;
    ReplayRandom random;
    WindowSystemSpy windowSystem;
    core::Form1 form;
};

} // namespace mirutena::testing
