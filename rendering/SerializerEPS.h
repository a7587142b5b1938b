// Encapsulated PostScript (EPSF-3.0) in CMYK, with spot colours as named /Separation colour spaces.
#pragma once

#include "rendering/ISerializer.h"
#include "rendering/SerializerColors.h"

#include <QString>
#include <utility>

/// One page; a second beginPage starts the file again. Keywords are not written. Never fails.
class SerializerEPS : public ISerializer
{
public:
    explicit SerializerEPS(const SerializerColors& colors);

    void beginPage(double width, double height) override;
    void draw(const DrawCommandList& commands, double dx, double dy) override;

    /// The file as built so far; its bytes are the UTF-8 form.
    QString text() const { return m_text; }

private:
    QString colorOperator(int slot) const;

    QString m_lastColor;
    QString m_text;
    QColor m_front;
    QColor m_back;
    QString m_frontSpot;
    QString m_backSpot;
};

namespace Rendering
{

/// The name restricted to U+0001..U+007F; an empty name stays empty, a name with nothing left becomes
/// "Global Color".
QString spotColorName(const QString& name);
/// Both names made printable (front first); when they are then equal and not empty, " 1" is added to the second.
std::pair<QString, QString> spotColorNames(const QString& front, const QString& back);

} // namespace Rendering
