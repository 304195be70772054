#include "assets/pictures.h"
#include "common/painter.h"
#include "core/eye_patches.h"
#include "core/form1_design.h"
#include "core/texts.h"
#include "qt/fonts.h"
#include "qt/painter.h"
#include "qt/types.h"
#include "window_checks.h"

#include <QFontMetrics>
#include <QPainter>

#include <string>
#include <utility>
#include <vector>

namespace uitest {
namespace {

using namespace mirutena;
using enum ElementName;

const QRect client(0, 0, 256, 192);

// The area painted by the painter alone, over pixels of a colour no picture
// holds, as a paint event hands it over.
void paintOver(QImage &shot, qt::ElementPainter &painter, const QRegion &area)
{
    QPainter onShot(&shot);
    onShot.setClipRegion(area);
    onShot.fillRect(area.boundingRect(), QColor(1, 254, 3));
    painter.paint(onShot, area);
}

// The rows within the area where the two differ.
std::vector<int> rowsDiffering(const QImage &one, const QImage &other, const QRect &area)
{
    std::vector<int> rows;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (one.pixel(x, y) != other.pixel(x, y)) {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

// A palette picture is painted in bands of as many full rows as fit the
// band's buffer (16 of the window's width): a repaint ending on a band's
// first row, or of one row, must paint that row too.
TEST(ElementPainter, FullWidthRepaintsOfAnyHeightPaintEveryRow)
{
    const assets::Form1Pictures pictures;
    core::ElementTable table(
        core::form1Elements([&](core::ElementId id) { return pictures.designPicture(id); }),
        [](const core::LabelStyle &, std::string_view) { return core::Size {}; });
    table.setPicture({ Image5, 0 }, table.at({ Image5, 1 }).picture);
    core::EyePatches patches(table);
    qt::LabelFonts fonts(gadgetFamily());
    common::Painter loop(table, patches);
    qt::ElementPainter painter(loop, fonts);
    QImage whole(client.size(), QImage::Format_RGB32);
    paintOver(whole, painter, client);

    struct Case
    {
        int top;
        int height;
    };
    for (const Case band : { Case { 0, 1 }, Case { 191, 1 }, Case { 40, 16 }, Case { 40, 17 },
             Case { 175, 17 }, Case { 40, 33 } }) {
        const QRect area(0, band.top, client.width(), band.height);
        QImage shot = whole.copy();
        paintOver(shot, painter, area);
        EXPECT_EQ(rowsDiffering(shot, whole, area), std::vector<int> {})
            << band.height << " rows from " << band.top;
    }
}

// A clock text whose glyphs reach past the width the face measures for it,
// and one no wider that stays within it; empty where the face has none.
std::pair<std::string, std::string> overhangingAndNot(const QFont &font)
{
    const QFontMetrics metrics(font);
    std::vector<std::string> texts;
    for (int minutes = 0; minutes != 24 * 60; ++minutes)
        texts.push_back(std::to_string(minutes / 60) + (minutes % 60 < 10 ? ":0" : ":")
            + std::to_string(minutes % 60));
    const auto width
        = [&](const std::string &text) { return metrics.horizontalAdvance(qt::qtText(text)); };
    // By the pixels drawn: the glyphs' bounding boxes reach further than
    // their ink.
    const auto overhangs = [&](const std::string &text) {
        QImage ink(2 * width(text), metrics.height(), QImage::Format_RGB32);
        ink.fill(Qt::black);
        QPainter painter(&ink);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(0, metrics.ascent(), qt::qtText(text));
        painter.end();
        QImage blank(ink.size(), ink.format());
        blank.fill(Qt::black);
        const QRect beyond(width(text), 0, ink.width() - width(text), ink.height());
        return !rowsDiffering(ink, blank, beyond).empty();
    };
    std::pair<std::string, std::string> found;
    for (const std::string &text : texts) {
        if (found.first.empty() && overhangs(text))
            found.first = text;
    }
    for (const std::string &text : texts) {
        if (found.second.empty() && !found.first.empty() && !overhangs(text)
            && width(text) <= width(found.first))
            found.second = text;
    }
    return found;
}

// IPAGothic draws some clock texts a column wider than it measures them:
// a whole repaint must not draw that column, which no later tick repaints.
TEST(ElementPainter, ALabelDrawsWithinItsBoxInAFaceThatOverhangs)
{
    qt::LabelFonts fonts(qt::qtFamily("IPAGothic"));
    ASSERT_EQ(fonts.font(core::clockLabelStyle()).family(), QStringLiteral("IPAGothic"));
    const auto [overhanging, within] = overhangingAndNot(fonts.font(core::clockLabelStyle()));
    ASSERT_FALSE(overhanging.empty() || within.empty());

    const assets::Form1Pictures pictures;
    core::ElementTable table(
        core::form1Elements([&](core::ElementId id) { return pictures.designPicture(id); }),
        [&fonts](const core::LabelStyle &style, std::string_view text) {
            return fonts.measure(style, text);
        });
    table.setPicture({ Image5, 0 }, table.at({ Image5, 1 }).picture);
    core::EyePatches patches(table);
    common::Painter loop(table, patches);
    qt::ElementPainter painter(loop, fonts);
    table.setText({ Label1, 0 }, overhanging);
    QImage shot(client.size(), QImage::Format_RGB32);
    paintOver(shot, painter, client);

    // The next minute's text, the areas the tick reports repainted.
    table.clearDamage();
    table.setText({ Label1, 0 }, within);
    QRegion changed;
    for (const core::Rect &rect : table.damage())
        changed += qt::qtRect(rect);
    paintOver(shot, painter, changed);
    QImage whole(client.size(), QImage::Format_RGB32);
    paintOver(whole, painter, client);
    EXPECT_EQ(rowsDiffering(shot, whole, client), std::vector<int> {})
        << overhanging << " then " << within;
}

} // namespace
} // namespace uitest
