#pragma once

#include "core/geometry.h"

#include <QRect>
#include <QString>

#include <string_view>

namespace mirutena::qt {

// The core keeps its texts as UTF-8.
inline QString qtText(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline QRect qtRect(const core::Rect &rect)
{
    return { rect.x, rect.y, rect.width, rect.height };
}

inline core::Rect coreRect(const QRect &rect)
{
    return { rect.x(), rect.y(), rect.width(), rect.height() };
}

} // namespace mirutena::qt
