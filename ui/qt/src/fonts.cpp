#include "qt/fonts.h"

#include "qt/types.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>

#include <fontconfig/fontconfig.h>

#include <memory>
#include <utility>

namespace mirutena::qt {

namespace {

using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
using ObjectSet = std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)>;
using FontSet = std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)>;

// The faces of the pattern, each by its family names, from the given faces
// or, for none, from every installed one.
FontSet familiesListed(FcPattern *pattern, FcFontSet *from = nullptr)
{
    const ObjectSet families(FcObjectSetBuild(FC_FAMILY, nullptr), FcObjectSetDestroy);
    return FontSet(from ? FcFontSetList(nullptr, &from, 1, pattern, families.get())
                        : FcFontList(nullptr, pattern, families.get()),
        FcFontSetDestroy);
}

// Every installed face by its family names, listed once: listing the
// installed faces by one name costs nearly what listing them all does, and
// this list is short. Like Qt's own font database, it holds the faces
// installed when it was first asked.
FcFontSet *installedFaces()
{
    static const FontSet faces = familiesListed(Pattern(FcPatternCreate(), FcPatternDestroy).get());
    return faces.get();
}

// Every family name, in every language, of the installed faces that answer
// to the name in any of theirs: "IPA Pゴシック" and "IPAPGothic" alike.
// Qt lists a face by the one name of the locale's language, so a face is
// looked up here, where the locale plays no part.
QStringList familyNamesOfFacesNamed(const QString &name)
{
    const Pattern pattern(FcPatternCreate(), FcPatternDestroy);
    FcPatternAddString(
        pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.toUtf8().constData()));
    FcFontSet *installed = installedFaces();
    if (!installed)
        return {};
    const FontSet faces = familiesListed(pattern.get(), installed);

    QStringList names;
    for (int face = 0; faces && face < faces->nfont; ++face) {
        FcChar8 *family = nullptr;
        for (int n = 0;
             FcPatternGetString(faces->fonts[face], FC_FAMILY, n, &family) == FcResultMatch; ++n) {
            const QString familyName = QString::fromUtf8(reinterpret_cast<const char *>(family));
            if (!names.contains(familyName))
                names.append(familyName);
        }
    }
    return names;
}

} // namespace

QString qtFamily(std::string_view face)
{
    const QStringList names = familyNamesOfFacesNamed(qtText(face));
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
    std::size_t found = 0;
    for (const char32_t character : qtText(characters).toUcs4()) {
        if (raw.supportsCharacter(character))
            ++found;
    }
    return found;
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
    return { metrics.horizontalAdvance(text), metrics.height() };
}

} // namespace mirutena::qt
