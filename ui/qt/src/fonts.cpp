#include "ui/fonts.h"

#include "core/faces.h"
#include "ui/qt_types.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace mirutena::ui {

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
        const QStringList installed = QFontDatabase::families();
        for (const QString &wanted : japaneseFamilies()) {
            if (installed.contains(wanted, Qt::CaseInsensitive))
                return wanted;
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
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    return {metrics.horizontalAdvance(text), metrics.height()};
}

} // namespace mirutena::ui
