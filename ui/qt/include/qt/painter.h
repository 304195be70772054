#pragma once

#include "common/front_end.h"
#include "common/painter.h"
#include "core/elements.h"
#include "qt/fonts.h"

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>

class QPainter;

namespace mirutena::qt {

// Draws a window's element table with QPainter through the common paint
// loop: each picture at its own size (icons through their masks, bitmaps
// opaque), each label as glyphs only, clipped to its rectangle so that it
// never draws outside the area it reports as changed.
class ElementPainter final : private common::Canvas
{
public:
    // Wraps in an image every ARGB picture that the table holds now, and any
    // other when it is first drawn; palette pictures are drawn from their
    // indices. Elements only ever take pictures that another element already
    // holds. Build it before the first tick.
    ElementPainter(common::Painter &loop, LabelFonts &fonts);

    // Draws the elements that show within the area, in pixels of the table.
    void paint(QPainter &painter, const QRegion &area);
    // Drops the image that wraps the picture, as when it no longer shows or
    // before its pixels are freed.
    void forget(const core::Picture &picture) { images_.remove(&picture); }

private:
    void drawPicture(const core::Picture &picture, int x, int y) override;
    void drawIndexed(const core::Picture &picture, int x, int y);
    void drawIndexedPart(const core::Picture &picture, QPoint at, const QRect &shown);
    void drawLabel(const core::Element &label) override;
    bool blendsAsEyePatches() const override { return true; }
    void drawScene(const common::ReducedScene &scene, const core::Rect &deviceArea) override;

    const QImage &image(const core::Picture &picture);

    LabelFonts &fonts_;
    common::Painter &loop_;
    QPainter *painter_ = nullptr; // while painting
    const QRegion *area_ = nullptr; // while painting, in pixels of the table
    QHash<const core::Picture *, QImage> images_;
};

} // namespace mirutena::qt
