#include "ui/fonts.h"

#include "core/faces.h"
#include "ui/qt_types.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace mirutena::ui {

namespace {

// Every family name, in every language, of the installed faces that answer
// to the name in any of theirs: "IPA Pゴシック" and "IPAPGothic" alike.
// Qt lists a face by the one name of the locale's language, so a face is
// looked up here, where the locale plays no part.
QStringList familyNamesOfFacesNamed(const QString &name)
{
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
        FcPatternCreate(), FcPatternDestroy);
    FcPatternAddString(
        pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.toUtf8().constData()));
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FAMILY, nullptr), FcObjectSetDestroy);
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> faces(
        FcFontList(nullptr, pattern.get(), objects.get()), FcFontSetDestroy);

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

// The name by which Qt draws the face that the candidate names, if one is
// installed: the request by that name must resolve to the face itself.
QString qtFamilyOf(const QString &candidate)
{
    const QStringList names = familyNamesOfFacesNamed(candidate);
    const QStringList listed = QFontDatabase::families();
    for (const QString &name : names) {
        if (listed.contains(name) && names.contains(QFontInfo(QFont(name)).family()))
            return name;
    }
    return {};
}

} // namespace

QStringList japaneseFamilies()
{
    QStringList families;
    for (std::string_view face : core::japaneseFaces)
        families.append(qtText(face));
    return families;
}

QString availableJapaneseFamily()
{
    static const QString family = [] {
        for (const QString &wanted : japaneseFamilies()) {
            if (const QString found = qtFamilyOf(wanted); !found.isEmpty())
                return found;
        }
        return QString();
    }();
    return family;
}

QFont japaneseFont(int pixelSize, bool bold, bool italic)
{
    QFont font;
    if (const QString family = availableJapaneseFamily(); !family.isEmpty())
        font.setFamily(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

const QFont &LabelFonts::font(const core::LabelStyle &style)
{
    auto found = fonts_.find(&style);
    if (found == fonts_.end())
        found = fonts_.insert(&style, japaneseFont(style.pixelSize, style.bold, style.italic));
    return *found;
}

core::Size LabelFonts::measure(const core::LabelStyle &style, std::string_view utf8)
{
    const QFontMetrics metrics(font(style));
    const QString text = qtText(utf8);
    return { metrics.horizontalAdvance(text), metrics.height() };
}

} // namespace mirutena::ui
