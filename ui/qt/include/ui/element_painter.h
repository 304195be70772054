#pragma once

#include "core/elements.h"
#include "core/eye_patches.h"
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
// A repaint within the eyes' rectangle is one copy of a pre-composed patch.
class ElementPainter
{
public:
    // Wraps every decoded picture that the table holds now, and any other
    // when it is first drawn; elements only ever take pictures that another
    // element already holds. Build it before the first tick: it takes the
    // eyes' start frame from the table.
    ElementPainter(const core::ElementTable &table, LabelFonts &fonts);

    // Draws the elements that meet the area, in pixels of the table.
    void paint(QPainter &painter, const QRect &area);

private:
    const QImage &image(const core::Picture &picture);

    const core::ElementTable &table_;
    LabelFonts &fonts_;
    core::EyePatches patches_;
    QHash<const core::Picture *, QImage> images_;
};

} // namespace mirutena::ui
