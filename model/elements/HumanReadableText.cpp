/*
 * Keeps the visibility, size and font of the text shown with a symbol as undoable properties with
 * a saved form. Single properties change through setters that call applyValue, while setFont
 * changes family and style together by pushing a FontStyleCommand, which calls back into two of
 * those setters. Saving and loading share the table SAVED_FIELDS, where family and style are
 * separate keys.
 */
#include "model/elements/HumanReadableText.h"

#include "model/SavedFields.h"
#include "model/Setters.h"
#include "model/elements/FontStyleCommand.h"

#include <QUndoStack>

namespace Model::Elements
{

namespace
{

// The ranges the editor offers; lengths in millimetres, font sizes in points.
constexpr Limits<double> SIZE{1.0, 100.0};

} // namespace

HumanReadableText::HumanReadableText(QUndoStack* undo) : m_undo(undo)
{
}

void HumanReadableText::set_visible(bool value, bool direct)
{
    applyValue<bool>(m_undo, m_visible, value, direct, QStringLiteral("Change visible"),
                     [this] { emit visible_changed(); });
}

void HumanReadableText::set_autoSize(bool value, bool direct)
{
    applyValue<bool>(m_undo, m_autoSize, value, direct, QStringLiteral("Change auto size"),
                     [this] { emit autoSize_changed(); });
}

// FontStyleCommand calls this with direct set to true, so running the command adds no further step
// to the stack. The style is not adjusted to the new family here.
void HumanReadableText::set_fontFamily(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_fontFamily, value, direct, QStringLiteral("Change font family"),
                        [this] { emit fontFamily_changed(); });
}

void HumanReadableText::set_fontStyle(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_fontStyle, value, direct, QStringLiteral("Change font style"),
                        [this] { emit fontStyle_changed(); });
}

// The value is limited first, so 0 becomes 1 and 250 becomes 100.
void HumanReadableText::set_size(double value, bool direct)
{
    applyValue<double>(m_undo, m_size, clampUpperFirst(value, SIZE), direct, QStringLiteral("Change size"),
                       [this] { emit size_changed(); });
}

void HumanReadableText::setFont(QString family, QString style)
{
    // The current family and style are read before the push runs redo, so undo has the old pair.
    // The command is pushed even when the new pair equals the old one; one undo then takes back a
    // step that changed nothing.
    m_undo->push(new FontStyleCommand<HumanReadableText>(this, m_fontFamily, m_fontStyle, family, style));
}

namespace
{

// The keys of this element in saved barcode files; the setters apply the limits.
const std::array<SavedField<HumanReadableText>, 5> SAVED_FIELDS{{
    boolField<HumanReadableText, &HumanReadableText::visible, &HumanReadableText::set_visible>(
        QStringLiteral("visible")),
    boolField<HumanReadableText, &HumanReadableText::autoSize, &HumanReadableText::set_autoSize>(
        QStringLiteral("auto-size")),
    doubleField<HumanReadableText, &HumanReadableText::size, &HumanReadableText::set_size>(QStringLiteral("size")),
    stringField<HumanReadableText, &HumanReadableText::fontFamily, &HumanReadableText::set_fontFamily>(
        QStringLiteral("font-family")),
    stringField<HumanReadableText, &HumanReadableText::fontStyle, &HumanReadableText::set_fontStyle>(
        QStringLiteral("font-style")),
}};

} // namespace

QVariantMap HumanReadableText::save() const
{
    return saveFields(*this, SAVED_FIELDS);
}

void HumanReadableText::load(const QVariantMap& map)
{
    loadFields(*this, map, SAVED_FIELDS);
}

FoundFields<HumanReadableText> HumanReadableText::find(const QVariantMap& map)
{
    return FoundFields<HumanReadableText>(map, SAVED_FIELDS);
}

void HumanReadableText::load(const FoundFields<HumanReadableText>& found)
{
    found.loadInto(*this);
}

} // namespace Model::Elements
