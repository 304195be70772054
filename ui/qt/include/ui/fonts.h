#pragma once

#include "core/elements.h"

#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>

#include <string_view>

namespace mirutena::ui {

// The faces that may draw the design's Japanese face, most wanted first.
QStringList japaneseFamilies();

// The first of those faces that the system really has, by any of its names,
// as Qt names it in this locale; or an empty name for the default face.
// Asking Qt for a missing family by name falls back to a face without
// Japanese glyphs, and Qt lists faces by their names in the locale's
// language only, so the choice is made here, the same in every locale.
QString availableJapaneseFamily();

QFont japaneseFont(int pixelSize, bool bold = false, bool italic = false);

// The fonts of a window's label styles, each made once, and the measure
// that the element table auto-sizes its labels with.
class LabelFonts
{
public:
    const QFont &font(const core::LabelStyle &style);
    // One line of text: its advance and the font's line height.
    core::Size measure(const core::LabelStyle &style, std::string_view utf8);

private:
    QHash<const core::LabelStyle *, QFont> fonts_;
};

} // namespace mirutena::ui
