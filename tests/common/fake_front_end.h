#pragma once

#include "common/front_end.h"
#include "core/texts.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mirutena::testing {

// A front end that records what the gadget asks of it. The menu answers
// with the command the test sets; the dialog is noted, not shown.
class FakeFrontEnd final : public common::FrontEnd
{
public:
    core::Size measureText(const core::LabelStyle &style, std::string_view utf8) override
    {
        ++measures;
        return { widthPerCharacter * static_cast<int>(core::characterCount(utf8)),
            style.pixelSize };
    }
    void repaintAreas(std::span<const core::Rect> areas) override
    {
        repaints.emplace_back(areas.begin(), areas.end());
    }
    void forgetPicture(const core::Picture &picture) override { forgotten.push_back(&picture); }
    void armTimer(std::chrono::milliseconds delay) override { delays.push_back(delay); }
    common::Command popupMenu(common::MenuPlace at) override
    {
        menus.push_back(at);
        if (whileMenuOpen)
            whileMenuOpen();
        return menuAnswer;
    }
    void showVersionDialog(common::VerInfoLayout layout) override
    {
        dialogs.push_back(layout.placeOver(scale));
        dialogFaces.emplace_back(layout.face);
        layouts.push_back(std::move(layout));
    }
    void endProgram() override
    {
        ++ends;
        if (endForReal)
            FrontEnd::endProgram();
    }
    void tellNamesChanged(core::ToldNames::Changes changed) override { told.push_back(changed); }
    bool faceInstalled(std::string_view face) override
    {
        return glyphs.contains(std::string(face));
    }
    // A face not installed stands for the front end's default face.
    std::size_t glyphsInFace(std::string_view face, std::string_view) override
    {
        const auto found = glyphs.find(std::string(face));
        return found == glyphs.end() ? defaultFaceGlyphs : found->second;
    }
    common::LineMetrics lineMetrics(
        std::string_view face, const core::LabelStyle &style, std::string_view) override
    {
        const auto found = lines.find(std::string(face));
        return found == lines.end() ? ordinaryLine(style.pixelSize)
                                    : found->second(style.pixelSize);
    }
    core::Size measureDialogText(
        std::string_view face, int pixelSize, std::string_view utf8, int width) override
    {
        dialogMeasureFaces.emplace_back(face);
        return dialogMeasure(pixelSize, utf8, width);
    }

    // Installed faces and how many of the shown characters each has.
    std::map<std::string, std::size_t> glyphs;
    std::size_t defaultFaceGlyphs = 9999;
    // A face's line at an em, by its name ("" for the default face); a face
    // not listed has the line of ordinaryLine.
    std::map<std::string, std::function<common::LineMetrics(int em)>> lines;
    static common::LineMetrics ordinaryLine(int em)
    {
        return { em, em * 7 / 8, em / 4, em * 3 / 4, em / 8 };
    }
    // One line, each character as wide as the size.
    std::function<core::Size(int, std::string_view, int)> dialogMeasure
        = [](int pixelSize, std::string_view utf8, int) {
              return core::Size { pixelSize * static_cast<int>(core::characterCount(utf8)),
                  pixelSize + 3 };
          };
    int widthPerCharacter = 10;
    // The scale the dialog is placed at.
    common::Scale scale = 1;
    common::Command menuAnswer = common::Command::None;
    std::function<void()> whileMenuOpen;
    // Counted, then ended as any front end ends.
    bool endForReal = false;

    int measures = 0;
    std::vector<std::vector<core::Rect>> repaints;
    std::vector<const core::Picture *> forgotten;
    std::vector<std::chrono::milliseconds> delays;
    std::vector<common::MenuPlace> menus;
    std::vector<core::Rect> dialogs;
    std::vector<std::string> dialogFaces;
    std::vector<std::string> dialogMeasureFaces;
    std::vector<common::VerInfoLayout> layouts;
    int ends = 0;
    std::vector<core::ToldNames::Changes> told;
};

} // namespace mirutena::testing
