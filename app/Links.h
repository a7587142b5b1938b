// The addresses the program shows or opens: support e-mail and web pages, kept in one place.
#pragma once

namespace Links
{

/// The support contact named in error messages and the crash notice.
constexpr char SUPPORT_EMAIL[] = "support@example.invalid";
/// The product's web page (Help > Visit Website).
constexpr char WEBSITE_URL[] = "https://tessara.example.invalid/";
/// The tutorials page (Help > Tutorials, F1).
constexpr char TUTORIALS_URL[] = "https://tessara.example.invalid/tutorials";
/// The tutorial on importing a barcode from an image (Help button of the import popup).
constexpr char IMPORT_HELP_URL[] = "https://tessara.example.invalid/tutorials/import";
/// The tutorial on batch production (Help button of the batch wizard).
constexpr char BATCH_HELP_URL[] = "https://tessara.example.invalid/tutorials/batch";
/// The tutorial on QR Code contents.
constexpr char QR_HELP_URL[] = "https://tessara.example.invalid/tutorials/qr-code";

} // namespace Links
