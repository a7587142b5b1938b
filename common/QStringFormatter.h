// Lets log calls take QString arguments: "{}" prints the string's UTF-8 text exactly like a plain string would.
#pragma once

#include <QByteArray>
#include <QString>
#include <fmt/format.h>

/// Parses the format spec as the string_view formatter does (fill, alignment, width, precision), so
/// QString and std::string arguments pad and cut alike. Works with fmt 9 (spdlog 1.10) and later.
template <> struct fmt::formatter<QString> : fmt::formatter<fmt::string_view>
{
    template <typename FormatContext> auto format(const QString& text, FormatContext& ctx) const -> decltype(ctx.out())
    {
        const QByteArray utf8 = text.toUtf8();
        return fmt::formatter<fmt::string_view>::format(
            fmt::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), ctx);
    }
};
