// What the reading side needs of the library of saved barcodes, which lives higher up in the application.
#pragma once

#include <QString>

/// The library folder's naming rule, as the importer uses it to place a new barcode.
class IBarcodeLibrary
{
public:
    virtual ~IBarcodeLibrary() = default;

    /// A path in the library folder at which no file exists yet: "<base>.json", else "<base> N.json"; "" when none
    /// can be found. The file is not created.
    virtual QString reserveName(const QString& base) const = 0;
};
