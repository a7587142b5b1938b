// Test helper: prints Qt values readably in failed assertions.
#pragma once

#include <QKeySequence>
#include <QRect>
#include <QSize>
#include <QString>
#include <ostream>

// GoogleTest finds these overloads through the namespace of the argument type, so they stay in the
// global one beside the Qt types. The quotes make empty strings and outer blanks visible.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QKeySequence& keys, std::ostream* os)
{
    *os << '"' << keys.toString().toStdString() << '"';
}

// A rectangle at 100,100 that is 300 wide and 200 high prints as 100,100 300x200.
inline void PrintTo(const QRect& rect, std::ostream* os)
{
    *os << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height();
}

inline void PrintTo(const QRectF& rect, std::ostream* os)
{
    *os << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height();
}

inline void PrintTo(const QSize& size, std::ostream* os)
{
    *os << size.width() << 'x' << size.height();
}
