#include "barcodeslib/gs1/BaseGS1Data.h"

#include "barcodeslib/ZintBridge.h"
#include "barcodeslib/gs1/ElementString.h"

namespace BarcodesLib
{

int BaseGS1Data::validate()
{
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        it->error = gs1ItemError(it->appid, it->data);
    for (const auto& item : m_items)
        if (item.error != NoError)
            return item.error;
    // zint 2.11 reports what its own GS1 checks find (impossible dates, a wrong check digit inside an item, a
    // character outside set 82) as warning 4 and still makes the symbol; the raw code keeps that visible here.
    return zintStatusToStatus(encodeStatus());
}

std::string BaseGS1Data::elementStringText()
{
    return buildElementString(m_items, "(", ")");
}

std::string BaseGS1Data::zintElementString()
{
    return buildElementString(m_items, "[", "]");
}

void BaseGS1Data::fix()
{
    for (auto& item : m_items)
    {
        const ApplicationIdentifierDefinition definition = findApplicationIdentifier(item.appid);
        if (!definition.parts.empty())
            item.data = normaliseItemData(item.data, definition.parts);
    }
}

void BaseGS1Data::setItems(const std::vector<GS1Item>& items)
{
    m_items = items;
    for (auto& item : m_items)
        item.error = gs1ItemError(item.appid, item.data);
}

} // namespace BarcodesLib
