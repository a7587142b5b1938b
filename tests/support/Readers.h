// Independent barcode readers and zint's own command line, run as external programs by the tests.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace Testing
{

/// Texts that zbarimg decodes from the image (raw bytes, one entry per symbol). `extraArgs` go to zbarimg before
/// the image, for example {"-Sean2.enable", "-Sean5.enable"} to read EAN/UPC add-ons.
QStringList zbarDecode(const QImage& image, const QStringList& extraArgs = {});
/// Texts that ZXingReader decodes from the image; `format` narrows the search (for example "DataMatrix").
QStringList zxingDecode(const QImage& image, const QString& format = {}, bool pure = false);
/// zint's module rows for the data from "zint --dump", one string of '0' and '1' per row. zint 2.11 prints hexadecimal
/// digits, four modules a digit, so a row is padded with light modules to a multiple of four.
QStringList zintDump(int symbology, const QByteArray& data, const QStringList& extraArgs = {});
/// A symbol drawn by zint's command line with its quiet zones, loaded back as an image (null when zint fails).
QImage zintImage(int symbology, const QString& data, int scale = 3);
/// A scratch folder for the whole test run.
QString scratchDir();

} // namespace Testing
