#include "common/fontconfig_faces.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace mirutena::common {

namespace {

// fontconfig lists a face by family where one of its family names is the
// name asked for, but for case and blanks.
std::string withoutBlanks(std::string_view name)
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
    std::vector<std::string> names;
    std::vector<std::string> keys;
};

// Every installed face, listed once: listing the installed faces by one name
// costs more than listing them all, and each of the faces tried would be
// one more.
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
                face.names.emplace_back(name);
                face.keys.push_back(withoutBlanks(name));
            }
            all.push_back(std::move(face));
        }
        return all;
    }();
    return faces;
}

} // namespace

std::vector<std::string> familyNamesOfFacesNamed(std::string_view name)
{
    const std::string key = withoutBlanks(name);
    const auto isKey = [&key](const std::string &other) { return sameName(key, other); };
    std::vector<std::string> names;
    for (const Face &face : installedFaces()) {
        if (std::ranges::none_of(face.keys, isKey))
            continue;
        for (const std::string &familyName : face.names) {
            if (std::ranges::find(names, familyName) == names.end())
                names.push_back(familyName);
        }
    }
    return names;
}

} // namespace mirutena::common
