#pragma once

#include "core/elements.h"
#include "ui/fonts.h"

#include <QHash>
#include <QImage>

class QPainter;
class QRect;

namespace mirutena::ui {

// Draws a window's element table from the bottom of the stack to its top:
// each picture at its own size from its element's corner (icons through
// their masks, bitmaps opaque), each label as glyphs only, clipped to its
// rectangle so that it never draws outside the area it reports as changed.
class ElementPainter
{
public:
    // Wraps every picture that the table holds now; elements only ever
    // take pictures that another element already holds.
    ElementPainter(const core::ElementTable &table, LabelFonts &fonts);

    // Draws the elements that meet the area, in pixels of the table.
    void paint(QPainter &painter, const QRect &area) const;

private:
    const core::ElementTable &table_;
    LabelFonts &fonts_;
    QHash<const core::Picture *, QImage> images_;
};

} // namespace mirutena::ui
