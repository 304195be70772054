#include "qt/fonts.h"

#include "common/face_choice.h"
#include "qt/types.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mirutena::qt {

namespace {

// fontconfig lists a face by family where one of its family names is the
// name asked for, but for case and blanks.
std::string withoutBlanks(const char *name)
{
    std::string key(name);
    std::erase(key, ' ');
    return key;
}

bool sameName(const std::string &key, const std::string &other)
{
    return FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8 *>(key.c_str()),
               reinterpret_cast<const FcChar8 *>(other.c_str()))
        == 0;
}

// An installed face by its family names, in every language.
struct Face
{
    QStringList names;
    std::vector<std::string> keys;
};

// Every installed face, listed once: listing the installed faces by one name
// costs more than listing them all, and each of the faces tried would be
// one more. Like Qt's own font database, it holds the faces installed when
// it was first asked.
const std::vector<Face> &installedFaces()
{
    static const std::vector<Face> faces = [] {
        const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> any(
            FcPatternCreate(), FcPatternDestroy);
        const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> families(
            FcObjectSetBuild(FC_FAMILY, nullptr), FcObjectSetDestroy);
        const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> listed(
            FcFontList(nullptr, any.get(), families.get()), FcFontSetDestroy);
        std::vector<Face> all;
        for (int font = 0; listed && font < listed->nfont; ++font) {
            Face face;
            FcChar8 *family = nullptr;
            for (int n = 0;
                 FcPatternGetString(listed->fonts[font], FC_FAMILY, n, &family) == FcResultMatch;
                 ++n) {
                const char *name = reinterpret_cast<const char *>(family);
                face.names.append(QString::fromUtf8(name));
                face.keys.push_back(withoutBlanks(name));
            }
            all.push_back(std::move(face));
        }
        return all;
    }();
    return faces;
}

// Every family name, in every language, of the installed faces that answer
// to the name in any of theirs: "IPA Pゴシック" and "IPAPGothic" alike.
// Qt lists a face by the one name of the locale's language, so a face is
// looked up here, where the locale plays no part.
QStringList familyNamesOfFacesNamed(const QString &name)
{
    const std::string key = withoutBlanks(name.toUtf8().constData());
    const auto isKey = [&key](const std::string &other) { return sameName(key, other); };
    QStringList names;
    for (const Face &face : installedFaces()) {
        if (std::ranges::none_of(face.keys, isKey))
            continue;
        for (const QString &familyName : face.names) {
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
