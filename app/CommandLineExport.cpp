// The command-line export: one barcode, or a data file in the single, data and counter modes.
#include "app/Application.h"
#include "app/BarcodeStorage.h"
#include "app/ParametersParser.h"
#include "batch/BatchLoops.h"
#include "batch/BatchSourceGrid.h"
#include "batch/FileNaming.h"
#include "common/Exception.h"
#include "common/FileUtils.h"
#include "common/QStringFormatter.h"
#include "model/DataRecord.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "model/SavedBarcode.h"
#include "platform/Platform.h"
#include "rendering/Export.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

namespace
{

using ParserPtr = std::shared_ptr<ParametersParser>;
using GridPtr = std::shared_ptr<Batch::BatchSourceGrid>;

// The resolution a document accepts, in dots per inch.
constexpr double MIN_DPI = 5.0;
constexpr double MAX_DPI = 3000.0;

// The line the batch loops append for a row that could not be produced.
const QString FAILED_ROW_PREFIX = QStringLiteral(" - FAILED: ");

// The batch wizard's warning for data without a column that the barcode takes its data from.
const QString NO_DATA_COLUMNS_WARNING =
    QStringLiteral("No 'data' or 'addon' columns found, all the generated barcodes will be the same unless you used "
                   "{variables} matching the columns");

bool hasDataColumn(const QStringList& columns)
{
    return std::any_of(columns.cbegin(), columns.cend(), [](const QString& column) {
        return column.compare(QLatin1String("data"), Qt::CaseInsensitive) == 0 ||
               column.compare(QLatin1String("addon"), Qt::CaseInsensitive) == 0;
    });
}

QString option(const ParserPtr& parser, const char* name, const QString& defaultValue = QString())
{
    return parser->value(QLatin1String(name), defaultValue);
}

// Numbers on the command line are read without the locale; text that is no number counts as 0.
double numberOrZero(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && !std::isnan(value) ? value : 0.0;
}

qint64 integerOrZero(const QString& text)
{
    bool ok = false;
    const qint64 value = QLocale::c().toLongLong(text.trimmed(), &ok);
    return ok ? value : 0;
}

void applyDpiOption(Model::Main& model, const ParserPtr& parser)
{
    const std::optional<QString> text = parser->tryValue(QStringLiteral("dpi"));
    if (!text)
        return;
    const double dpi = std::clamp(numberOrZero(*text), MIN_DPI, MAX_DPI);
    if (dpi != model.dpi())
        model.set_dpi(dpi, true);
}

// A barcode of the library by name, a saved barcode file, or a generator id, tried in this order. Only a regular
// file is read as a saved barcode: a folder or a device of that name falls through to the generator id.
std::shared_ptr<Model::Main> modelFromSymbology(const QString& symbology, const ParserPtr& parser,
                                                const GeneratorsFactoryPtr& factory,
                                                const std::shared_ptr<BarcodeStorage>& /*storage*/)
{
    QString path = BarcodeStorage::pathForName(symbology);
    if (path.isEmpty() && QFileInfo(symbology).isFile())
        path = symbology;

    std::shared_ptr<Model::Main> model;
    if (!path.isEmpty())
    {
        model = loadSavedBarcode(mapFromJson(readFile(path)), factory);
    }
    else
    {
        model = std::make_shared<Model::Main>(symbology);
        initFromGenerator(*model, factory);
    }
    applyDpiOption(*model, parser);
    return model;
}

// Every --var=NAME=VALUE, names and values trimmed; a later value of a name replaces an earlier one.
QVariantMap textVariablesFromArguments(const ParserPtr& parser)
{
    QVariantMap variables;
    const QStringList values = parser->values(QStringLiteral("var"));
    for (const QString& text : values)
    {
        const int separator = text.indexOf(QLatin1Char('='));
        if (separator < 0)
            continue;
        variables.insert(text.left(separator).trimmed(), text.mid(separator + 1).trimmed());
    }
    return variables;
}

// Data the symbology cannot encode would be drawn as a symbol of other data (an EAN-13 of "ABC" reads as zeros):
// as for the rows of a data file, the problem is reported, fixed where the symbology can fix it, and refused
// otherwise.
void fixOrRefuse(Model::Main& doc, const GeneratorsFactoryPtr& factory)
{
    const ProblemInfo problem = checkNeedsFixing(doc, factory);
    if (!problem.hasProblem)
        return;
    spdlog::warn(" - ERROR: {}", problem.message);
    if (!doc.supportsFixing())
        throw Exception(QStringLiteral("Can't fix this barcode: %1").arg(problem.message));
    const ProblemInfo fixed = fixModel(doc, factory);
    if (fixed.hasProblem)
        throw Exception(QStringLiteral("Fixing failed: %1").arg(fixed.message));
    spdlog::warn(" - FIXED TO: \"{}\"", DataRecord::toString(DataRecord::fromModel(doc), QString()));
}

// Contact cards, Wi-Fi networks and payments: documents whose payload is made of named fields.
bool isPayloadTemplate(const Model::Main& doc)
{
    return doc.vcard() != nullptr || doc.wifi() != nullptr || doc.epc() != nullptr;
}

// The record of the given data with the --var values as its variables, as a data file's row carries its columns; the
// data and add-on win over a variable of their name.
DataRecord withVariables(const DataRecord& record, const QVariantMap& variables)
{
    return DataRecord(record.data, record.addon, record.price, record.isbn, variables);
}

// Without --data, the --var values still fill the template's placeholders, as the columns of a data file would; a
// text without a filled placeholder keeps the template's own data.
void applyVariables(Model::Main& doc, const QVariantMap& variables)
{
    // An ISBN takes nothing from variables.
    if (variables.isEmpty() || doc.isbn() != nullptr)
        return;
    // Payload fields and GS1 rows are filled from the variables alone; a main text that has no placeholder filled
    // gets its own text back as the data.
    const DataRecord own = isPayloadTemplate(doc) || doc.gs1() != nullptr ? DataRecord() : DataRecord::fromModel(doc);
    doc.applyData(withVariables(own, variables));
}

int exportSingle(QVariantMap saved, const GeneratorsFactoryPtr& factory, const ParserPtr& parser)
{
    spdlog::info(" - exporting single barcode to a file");
    const std::shared_ptr<Model::Main> doc = loadSavedBarcode(saved, factory);
    const QVariantMap variables = textVariablesFromArguments(parser);
    const QString data = option(parser, "data");
    if (!data.isEmpty())
    {
        // Exporting the template's own data instead of what the user asked for would be a wrong barcode that
        // looks right.
        const QVariantMap before = doc->save();
        if (!doc->applyData(withVariables(DataRecord::fromString(data, *doc), variables)))
            throw Exception(
                QStringLiteral("Barcode data '%1' cannot be used with symbology '%2'").arg(data, doc->symbology()));
        // A contact, Wi-Fi or payment template takes data only through its {name} placeholders: one that the data
        // left unchanged would be exported with its sample payload.
        if (isPayloadTemplate(*doc) && doc->save() == before)
            throw Exception(QStringLiteral("Barcode data '%1' cannot be used with symbology '%2': the fields of this "
                                           "template are filled from --var values or the named columns of a data "
                                           "file (--source), written as {name} placeholders in the fields of a saved "
                                           "barcode")
                                .arg(data, doc->symbology()));
    }
    else
    {
        const QVariantMap before = doc->save();
        applyVariables(*doc, variables);
        // Placeholders filled from --var values are the data the user gave.
        if (doc->save() == before)
            spdlog::warn("Barcode data is not provided, --data=xxx argument is expected. Using default data.");
    }
    doc->set_textVariables(variables, true);
    fixOrRefuse(*doc, factory);

    const QString output = option(parser, "output");
    if (output.isEmpty())
        throw Exception(QStringLiteral("Output file name is not provided"));
    spdlog::info(" - output file: {}", output);
    if (stopRequestedBeforeWork())
        return 1;
    const QByteArray bytes = Rendering::exportBarcode(*doc, factory, QFileInfo(output).suffix());
    removeStaleTemporaryFiles(QFileInfo(output).absolutePath());
    writeFile(output, bytes);
    spdlog::info("Export finished");
    return 0;
}

// The line the batch loops append first for every row.
const QString PROCESSING_ROW_PREFIX = QStringLiteral("Processing barcode '");

// Logs every result line of a batch loop and counts the rows processed and those that could not be produced; never
// cancels through the callback. A stop request (SIGTERM, SIGINT or SIGHUP, caught from the start of main) stops the
// run between rows, so that the files in hand are finished and the summary logged.
class BatchLog
{
public:
    /// What the run writes: a file per row, or one PDF of every row, written only once every row is prepared.
    enum class Output
    {
        FilePerRow,
        OnePdf,
    };

    explicit BatchLog(Output output) : m_output(output) {}
    BatchLog(const BatchLog&) = delete;
    BatchLog& operator=(const BatchLog&) = delete;

    Batch::ProgressCallback callback()
    {
        return [this](const QStringList& messages, double, int, const QString&) {
            for (const QString& message : messages)
            {
                spdlog::info("{}", message);
                if (message.startsWith(PROCESSING_ROW_PREFIX))
                    ++m_processedRows;
                else if (message.startsWith(FAILED_ROW_PREFIX))
                    ++m_failedRows;
            }
            return true;
        };
    }

    Batch::StopCheck stopCheck()
    {
        return [this] {
            const int signal = stopRequest();
            if (signal == 0)
                return false;
            if (m_stopSignal == 0)
                spdlog::warn("{} received: the barcodes in hand are finished, no further one is started",
                             signalName(signal));
            m_stopSignal = signal;
            return true;
        };
    }

    /// After the run: a cancelled run, or one in which rows failed although every other row was written, is a failed
    /// run; otherwise "Export finished".
    void finish(const GridPtr& grid) const
    {
        if (m_stopSignal != 0 && m_output == Output::OnePdf)
        {
            // The rows only go into the PDF at the end: a cancelled run wrote nothing.
            QString summary = QStringLiteral("Export cancelled by %1: no PDF was written (%2 of %3 barcodes had been "
                                             "prepared")
                                  .arg(signalName(m_stopSignal))
                                  .arg(m_processedRows)
                                  .arg(grid->rowCount());
            if (m_failedRows > 0)
                summary += QStringLiteral(", %1 of which could not be prepared").arg(m_failedRows);
            throw Exception(summary + QLatin1Char(')'));
        }
        if (m_stopSignal != 0)
        {
            QString summary = QStringLiteral("Export cancelled by %1 after %2 of %3 barcodes")
                                  .arg(signalName(m_stopSignal))
                                  .arg(m_processedRows)
                                  .arg(grid->rowCount());
            if (m_failedRows > 0)
                summary += QStringLiteral(", %1 of which could not be exported").arg(m_failedRows);
            throw Exception(summary);
        }
        spdlog::info("Export finished");
        if (m_failedRows > 0)
            throw Exception(
                QStringLiteral("%1 of %2 barcodes could not be exported").arg(m_failedRows).arg(grid->rowCount()));
    }

private:
    const Output m_output;
    int m_processedRows = 0;
    int m_failedRows = 0;
    int m_stopSignal = 0;
};

int multiExportToSeparateFilesCounter(QVariantMap saved, const GridPtr& grid, const GeneratorsFactoryPtr& factory,
                                      const ParserPtr& parser)
{
    spdlog::info(" - exporting multiple barcodes to a directory using a counter");
    const std::shared_ptr<Model::Main> doc = loadSavedBarcode(saved, factory);
    const QVariantMap settings = doc->metadata(QStringLiteral("batch-settings")).toMap();
    const int defaultFrom = settings.value(QStringLiteral("output-file-naming-index-from")).toInt();
    const qint64 from =
        std::max<qint64>(0, integerOrZero(option(parser, "counter-from", QString::number(defaultFrom))));

    const QString output = option(parser, "output");
    if (output.isEmpty())
        throw Exception(QStringLiteral("Output parameter is not provided: --output=xxx is needed"));
    Batch::makeFileNamesFromCounter(grid, output, from, true);

    if (stopRequestedBeforeWork())
        return 1;
    BatchLog log(BatchLog::Output::FilePerRow);
    Batch::exportToSeparateFiles(saved, grid, true, factory, log.callback(), log.stopCheck());
    log.finish(grid);
    return 0;
}

int multiExportToSeparateFilesData(QVariantMap saved, const GridPtr& grid, const QString& symbology,
                                   const GeneratorsFactoryPtr& factory, const ParserPtr& parser)
{
    const QString output = option(parser, "output");
    const QString column = option(parser, "output-column");
    if (output.isEmpty() && column.isEmpty())
        throw Exception(
            QStringLiteral("Output parameter is not provided, either --output=xxx or --output-column=xxx is needed"));
    if (column.isEmpty())
    {
        spdlog::info(" - exporting multiple barcodes to a directory using barcode data as file names");
        Batch::makeFileNamesFromData(grid, output, saved, symbology, factory, true);
    }
    else
    {
        spdlog::info(" - exporting multiple barcodes to a directory using column data as file names");
        Batch::makeFileNamesFromColumn(grid, output, column, true);
    }

    if (stopRequestedBeforeWork())
        return 1;
    BatchLog log(BatchLog::Output::FilePerRow);
    Batch::exportToSeparateFiles(saved, grid, true, factory, log.callback(), log.stopCheck());
    log.finish(grid);
    return 0;
}

int multiExportToSingleFile(QVariantMap saved, const GridPtr& grid, const GeneratorsFactoryPtr& factory,
                            const ParserPtr& parser)
{
    spdlog::info(" - exporting multiple barcodes to a single file");
    const QString output = option(parser, "output");
    if (output.isEmpty())
        throw Exception(QStringLiteral("Output parameter is not provided, --output=xxx is needed"));
    spdlog::info(" - output file: {}", output);

    if (stopRequestedBeforeWork())
        return 1;
    BatchLog log(BatchLog::Output::OnePdf);
    Batch::exportToSingleFile(saved, grid, output, true, factory, log.callback(), log.stopCheck());
    log.finish(grid);
    return 0;
}

} // namespace

int Application::runCommandLine()
{
    spdlog::info("Command line mode activated");
    try
    {
        const QString symbology = option(m_parser, "symbology");
        if (symbology.isEmpty())
            throw Exception(QStringLiteral("Symbology parameter (--symbology) is not defined"));
        spdlog::info(" - symbology: {}", symbology);

        const auto model = modelFromSymbology(symbology, m_parser, m_factory, m_storage);
        const QVariantMap saved = model->save();

        const QString source = option(m_parser, "source");
        if (source.isEmpty())
            return exportSingle(saved, m_factory, m_parser);

        const Batch::GridRows rows = Batch::readGridFile(source);
        // Judged on the file's first row as the names of its columns, as the wizard judges its data. A first row
        // without "data" is read as a row of data (its names are lost for {variables}), so its first column still
        // feeds a barcode whose text is its data; the text of a contact, Wi-Fi or payment code is built from its
        // fields instead and stays the same on every row.
        const bool textFromFields = model->vcard() || model->wifi() || model->epc();
        const bool withoutDataColumns = textFromFields && !rows.empty() && !hasDataColumn(rows.front());
        const GridPtr grid = Batch::makeGrid(rows);
        const QVariantMap variables = textVariablesFromArguments(m_parser);
        for (auto it = variables.cbegin(); it != variables.cend(); ++it)
            grid->insertColumn(it.key(), it.value().toString());

        const QString mode = option(m_parser, "mode", QStringLiteral("data")).toLower();
        const bool knownMode =
            mode == QLatin1String("single") || mode == QLatin1String("data") || mode == QLatin1String("counter");
        if (knownMode && withoutDataColumns)
            spdlog::warn("{}", NO_DATA_COLUMNS_WARNING);
        if (mode == QLatin1String("single"))
            return multiExportToSingleFile(saved, grid, m_factory, m_parser);
        if (mode == QLatin1String("data"))
            return multiExportToSeparateFilesData(saved, grid, symbology, m_factory, m_parser);
        if (mode == QLatin1String("counter"))
            return multiExportToSeparateFilesCounter(saved, grid, m_factory, m_parser);
        throw Exception(QStringLiteral("Unknown processing mode: %1").arg(mode));
    }
    catch (const std::exception& e)
    {
        spdlog::error("{}", e.what());
        return 1;
    }
}
