// The base of the generators whose data is a list of GS1 items: validation, fixing and the element string.
#pragma once

#include "barcodeslib/Capabilities.h"
#include "barcodeslib/IGenerator.h"

#include <string>
#include <vector>

namespace BarcodesLib
{

class BaseGS1Data : public IGenerator, public IFix, public IGS1Data
{
public:
    /// The first item error, else the status of the generator's encoding (zint's GS1 checks included).
    int validate() override;
    /// zint's raw return code of a fresh encoding of the element string, warnings kept.
    virtual int encodeStatus() = 0;
    /// The usable items as (AI)data with their normalised data, for example (01)98898765432106.
    std::string elementStringText() override;

    /// Replaces every item's data by its normalised form; the error fields keep their values.
    void fix() override;
    std::vector<GS1Item> items() override { return m_items; }
    /// Stores the items and computes each item's error.
    void setItems(const std::vector<GS1Item>& items) override;

    /// zint's input: the usable items as [AI]data. Built item by item, so brackets and parentheses inside the data
    /// stay data.
    std::string zintElementString();

private:
    std::vector<GS1Item> m_items;
};

} // namespace BarcodesLib
