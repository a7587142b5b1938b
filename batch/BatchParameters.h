// The batch parameter map: keys, defaults and limits of the settings a batch run is steered by.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace Batch
{

/// Keys of the batch parameter map, as the batch wizard writes them and the barcode keeps them ("batch-settings").
namespace Keys
{
inline const QString BARCODES = QStringLiteral("barcodes");
inline const QString FIRST_ROW_HEADER = QStringLiteral("first-row-header");
inline const QString MAKE_SEPARATE_FILES = QStringLiteral("make-separate-files");
inline const QString OVERWRITE_EXISTING_FILES = QStringLiteral("overwrite-existing-files");
inline const QString SOURCE_FILE = QStringLiteral("source-file");
inline const QString OUTPUT_DIRECTORY = QStringLiteral("output-directory");
inline const QString OUTPUT_FORMAT = QStringLiteral("output-format");
inline const QString OUTPUT_FILE_NAMING_INDEX = QStringLiteral("output-file-naming-index");
inline const QString OUTPUT_FILE_NAMING_INDEX_FROM = QStringLiteral("output-file-naming-index-from");
inline const QString OUTPUT_FILE = QStringLiteral("output-file");
inline const QString SHEET_WIDTH = QStringLiteral("sheet-width");
inline const QString SHEET_HEIGHT = QStringLiteral("sheet-height");
inline const QString COLUMNS = QStringLiteral("columns");
inline const QString ROWS = QStringLiteral("rows");
inline const QString MARGIN_LEFT = QStringLiteral("margin-left");
inline const QString MARGIN_TOP = QStringLiteral("margin-top");
inline const QString GAP_H = QStringLiteral("gap-h");
inline const QString GAP_V = QStringLiteral("gap-v");
inline const QString STEP_AND_REPEAT_COPIES = QStringLiteral("step-and-repeat-copies");
inline const QString GROUP_COPIES_TOGETHER = QStringLiteral("group-copies-together");
inline const QString COLUMNS_FIRST = QStringLiteral("columns-first");
} // namespace Keys

/// The metadata key under which a barcode keeps its batch parameter map.
inline const QString BATCH_SETTINGS_METADATA = QStringLiteral("batch-settings");

/// How the barcodes of a single-PDF run are laid out on sheets; lengths in millimetres.
struct SheetSettings
{
    double sheetWidth = 297;
    double sheetHeight = 210;
    int columns = 3;
    int rows = 2;
    double marginLeft = 20;
    double marginTop = 20;
    double gapH = 20;
    double gapV = 20;
    int copies = 1;
    bool groupCopies = true;
    bool columnsFirst = false;

    bool operator==(const SheetSettings& o) const;
};

/// The sheet settings of a parameter map: absent keys take the defaults above, numbers are clamped to their limits
/// (sheet sides 10 to 10000, columns and rows 1 to 100, margins and gaps -1000 to 1000, copies 1 to 10000); a value
/// that does not convert counts as 0 (then clamped) or false.
SheetSettings readSheetSettings(const QVariantMap& params);

/// Where the names of the files come from: "output-file-naming-index" 0 or less, 1, and k >= 2 for column k - 2.
enum class NamingStrategy
{
    Data,
    Counter,
    Column,
};

/// Every setting of a run with its default.
struct BatchParameters
{
    QVariant barcodes;
    bool firstRowHeader = true;
    bool makeSeparateFiles = false;
    bool overwriteExistingFiles = false;
    QString sourceFile;
    QString outputDirectory;
    QString outputFormat;
    NamingStrategy naming = NamingStrategy::Data;
    /// The grid column of NamingStrategy::Column.
    int namingColumn = 0;
    /// The first counter value, 0 or more; 64 bits so that no counter wraps.
    qint64 namingFrom = 0;
    QString outputFile;
    SheetSettings sheet;
};

/// The parameters of a map, with the defaults of BatchParameters for absent keys and the limits of
/// readSheetSettings. Never throws: refusing empty output settings is the runner's job.
BatchParameters readBatchParameters(const QVariantMap& params);

} // namespace Batch
