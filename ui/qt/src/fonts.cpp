#include "qt/fonts.h"

#include "common/face_choice.h"
#include "common/fontconfig_faces.h"
#include "qt/types.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>
#include <QtGui/private/qfontengine_p.h>
#include <QtGui/private/qrawfont_p.h>

#include <string>
#include <utility>

namespace mirutena::qt {

namespace {

// Every family name, in every language, of the installed faces that answer
// to the name in any of theirs. Qt lists a face by the one name of the
// locale's language, so a face is looked up in fontconfig, where the locale
// plays no part.
QStringList familyNamesOfFacesNamed(std::string_view name)
{
    QStringList names;
    for (const std::string &family : common::familyNamesOfFacesNamed(name))
        names.append(QString::fromStdString(family));
    return names;
}

} // namespace

QString qtFamily(std::string_view face)
{
    const QStringList names = familyNamesOfFacesNamed(face);
    const QStringList listed = QFontDatabase::families();
    // The request by that name must resolve to the face itself.
    for (const QString &name : names) {
        if (listed.contains(name) && names.contains(QFontInfo(QFont(name)).family()))
            return name;
    }
    return {};
}

bool faceInstalled(std::string_view face)
{
    return !qtFamily(face).isEmpty();
}

std::size_t glyphsInFace(std::string_view face, std::string_view characters)
{
    const QRawFont raw = QRawFont::fromFont(QFont(qtFamily(face)));
    // With no face to load at all, Qt draws every character as the box that
    // stands for a missing glyph, and says the box supports it.
    if (!raw.isValid() || QRawFontPrivate::get(raw)->fontEngine->type() == QFontEngine::Box)
        return 0;
    std::size_t found = 0;
    for (const char32_t character : qtText(characters).toUcs4()) {
        if (raw.supportsCharacter(character))
            ++found;
    }
    return found;
}

namespace {

common::LinePlace linePlaceOf(const QFontMetrics &metrics, int em)
{
    return common::linePlace({ em, metrics.ascent(), metrics.descent() });
}

} // namespace

common::LineMetrics lineMetrics(
    const QString &family, const core::LabelStyle &style, std::string_view characters)
{
    const QFontMetrics metrics(japaneseFont(family, style.pixelSize, style.bold, style.italic));
    // From the baseline: above it negative.
    const QRect ink = metrics.tightBoundingRect(qtText(characters));
    return { style.pixelSize, metrics.ascent(), metrics.descent(), -ink.top(),
        ink.top() + ink.height() };
}

QFont japaneseFont(const QString &family, int pixelSize, bool bold, bool italic)
{
    QFont font;
    if (!family.isEmpty())
        font.setFamily(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

core::Size measureWrapped(const QString &family, int pixelSize, std::string_view utf8, int width)
{
    const QFontMetrics metrics(japaneseFont(family, pixelSize));
    // Unbounded below; a word wider than the width widens the rectangle.
    const QRect lines = metrics.boundingRect(
        QRect(0, 0, width, 1 << 16), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, qtText(utf8));
    return { lines.width(), lines.height() };
}

LabelFonts::LabelFonts(QString family)
    : family_(std::move(family))
{
}

const QFont &LabelFonts::font(const core::LabelStyle &style)
{
    auto found = fonts_.find(&style);
    if (found == fonts_.end())
        found = fonts_.insert(
            &style, japaneseFont(family_, style.pixelSize, style.bold, style.italic));
    return *found;
}

core::Size LabelFonts::measure(const core::LabelStyle &style, std::string_view utf8)
{
    const QFontMetrics metrics(font(style));
    const QString text = qtText(utf8);
    return { metrics.horizontalAdvance(text), linePlaceOf(metrics, style.pixelSize).height };
}

int LabelFonts::baseline(const core::LabelStyle &style)
{
    return linePlaceOf(QFontMetrics(font(style)), style.pixelSize).baseline;
}

} // namespace mirutena::qt
