/*
 * Holds the data of a book number: two free texts and four choices, where a choice is a list of
 * option names plus the index of the selected one. Edits go through applyValue, which records an
 * undo step unless direct is true, while a new option list is set without one. The option lists
 * are not among the saved fields, so they have to be filled before load() can match a saved option
 * text against them.
 */
#include "model/elements/ISBN.h"

#include "model/SavedFields.h"
#include "model/Setters.h"

#include <QUndoStack>

namespace Model::Elements
{

ISBN::ISBN(QUndoStack* undo) : m_undo(undo)
{
}

void ISBN::set_mainText(const QString& value, bool direct)
{
    // The text is stored as given, with no check of digits or length here. The callback captures
    // this, so the element must be alive whenever it runs.
    applyValue<QString>(m_undo, m_mainText, value, direct, QStringLiteral("Change main text"),
                        [this] { emit mainText_changed(); });
}

void ISBN::set_price(const QString& value, bool direct)
{
    applyValue<QString>(m_undo, m_price, value, direct, QStringLiteral("Change price"),
                        [this] { emit price_changed(); });
}

void ISBN::set_prefixes(const QStringList& prefixes)
{
    // The index goes in together with the list because a shorter list can leave the old index past
    // its end; each has its own signal.
    replaceOptionList(
        m_prefixes, m_prefix, prefixes, [this] { emit prefix_changed(); }, [this] { emit prefixes_changed(); });
}

void ISBN::set_prefix(int value, bool direct)
{
    // With three prefixes the limits are 0 to 2, so 5 becomes 2 and -1 becomes 0. With an empty
    // list the upper limit is -1, and applying it before the lower one ends at 0.
    applyValue<int>(m_undo, m_prefix, clampUpperFirst(value, indexLimits(m_prefixes)), direct,
                    QStringLiteral("Change prefix"), [this] { emit prefix_changed(); });
}

void ISBN::set_priceTypes(const QStringList& priceTypes)
{
    replaceOptionList(
        m_priceTypes, m_priceType, priceTypes, [this] { emit priceType_changed(); },
        [this] { emit priceTypes_changed(); });
}

void ISBN::set_priceType(int value, bool direct)
{
    applyValue<int>(m_undo, m_priceType, clampUpperFirst(value, indexLimits(m_priceTypes)), direct,
                    QStringLiteral("Change price type"), [this] { emit priceType_changed(); });
}

void ISBN::set_textTypes(const QStringList& textTypes)
{
    replaceOptionList(
        m_textTypes, m_textType, textTypes, [this] { emit textType_changed(); }, [this] { emit textTypes_changed(); });
}

void ISBN::set_textType(int value, bool direct)
{
    applyValue<int>(m_undo, m_textType, clampUpperFirst(value, indexLimits(m_textTypes)), direct,
                    QStringLiteral("Change text type"), [this] { emit textType_changed(); });
}

void ISBN::set_formatTypes(const QStringList& formatTypes)
{
    replaceOptionList(
        m_formatTypes, m_formatType, formatTypes, [this] { emit formatType_changed(); },
        [this] { emit formatTypes_changed(); });
}

void ISBN::set_formatType(int value, bool direct)
{
    applyValue<int>(m_undo, m_formatType, clampUpperFirst(value, indexLimits(m_formatTypes)), direct,
                    QStringLiteral("Change format type"), [this] { emit formatType_changed(); });
}

namespace
{

// The keys of this element in saved barcode files; the setters apply the limits.
const std::array<SavedField<ISBN>, 6> SAVED_FIELDS{{
    stringField<ISBN, &ISBN::mainText, &ISBN::set_mainText>(QStringLiteral("main-text")),
    stringField<ISBN, &ISBN::price, &ISBN::set_price>(QStringLiteral("price")),
    selectionField<ISBN, &ISBN::prefixes, &ISBN::prefix, &ISBN::set_prefix>(QStringLiteral("prefix")),
    selectionField<ISBN, &ISBN::priceTypes, &ISBN::priceType, &ISBN::set_priceType>(QStringLiteral("price-type")),
    selectionField<ISBN, &ISBN::textTypes, &ISBN::textType, &ISBN::set_textType>(QStringLiteral("text-type")),
    selectionField<ISBN, &ISBN::formatTypes, &ISBN::formatType, &ISBN::set_formatType>(QStringLiteral("format-type")),
}};

} // namespace

QVariantMap ISBN::save() const
{
    return saveFields(*this, SAVED_FIELDS);
}

void ISBN::load(const QVariantMap& map)
{
    // The price and main text load regardless of the lists; the four selections depend on the
    // lists held now.
    loadFields(*this, map, SAVED_FIELDS);
}

FoundFields<ISBN> ISBN::find(const QVariantMap& map)
{
    return FoundFields<ISBN>(map, SAVED_FIELDS);
}

void ISBN::load(const FoundFields<ISBN>& found)
{
    found.loadInto(*this);
}

} // namespace Model::Elements
