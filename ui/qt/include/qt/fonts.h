#pragma once

#include "common/front_end.h"
#include "core/elements.h"

#include <QFont>
#include <QHash>
#include <QString>

#include <cstddef>
#include <string_view>

namespace mirutena::qt {

// The name by which Qt draws the installed face of that name (by any of its
// names, in any language), or an empty name where none is installed. Asking
// Qt for a missing family by name falls back to a face without Japanese
// glyphs, and Qt lists faces by their names in the locale's language only,
// so the face is looked up here, the same in every locale.
QString qtFamily(std::string_view face);

// What the face choice asks of a toolkit (common::FrontEnd), answered by
// fontconfig and Qt's own font files.
bool faceInstalled(std::string_view face);
std::size_t glyphsInFace(std::string_view face, std::string_view characters);

// The line of the family (Qt's default face for an empty one) in the
// label's style, with the ink of the characters.
common::LineMetrics lineMetrics(
    const QString &family, const core::LabelStyle &style, std::string_view characters);

// A font of the family (Qt's default face for an empty one).
QFont japaneseFont(const QString &family, int pixelSize, bool bold = false, bool italic = false);

// The text in the family at the size broken into lines at the width, as a
// word-wrapping QLabel breaks it: its widest line and the height of its lines.
core::Size measureWrapped(const QString &family, int pixelSize, std::string_view utf8, int width);

// The fonts of a window's label styles, each made once, and the measure
// that the element table auto-sizes its labels with.
class LabelFonts
{
public:
    explicit LabelFonts(QString family);

    const QFont &font(const core::LabelStyle &style);
    // One line of text: its advance and its line's height as
    // common::linePlace places it.
    core::Size measure(const core::LabelStyle &style, std::string_view utf8);
    // Where the line's baseline lies below its label's top.
    int baseline(const core::LabelStyle &style);

private:
    QString family_;
    QHash<const core::LabelStyle *, QFont> fonts_;
};

} // namespace mirutena::qt
