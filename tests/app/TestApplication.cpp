/*
 * Gives each test a library folder of its own and a log it can read back. SetUp() redirects
 * XDG_DATA_HOME and the default logger, createServices() then writes the barcode files and has the
 * application build its services over them, and TearDown() puts logger and variable back. SetUp()
 * must therefore run before createServices().
 */
#include "TestApplication.h"

#include "app/Application.h"
#include "common/FileUtils.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "model/SavedBarcode.h"

#include <QDir>
#include <QFile>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '{';
    for (int i = 0; i < texts.size(); ++i)
    {
        *out << (i ? ", " : "");
        PrintTo(texts.at(i), out);
    }
    *out << '}';
}

void LibraryFixture::SetUp()
{
    ASSERT_TRUE(m_scratch.isValid());
    m_oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_scratch.path()));
    m_oldLogger = spdlog::default_logger();
    m_log = std::make_shared<std::ostringstream>();
    // Thread-safe: preview jobs log from the pool's threads.
    auto logger = std::make_shared<spdlog::logger>("", std::make_shared<spdlog::sinks::ostream_sink_mt>(*m_log));
    // An entry becomes level, blank, text, for example "error Something failed"; tests compare log
    // lines in this form.
    logger->set_pattern("%l %v");
    spdlog::set_default_logger(logger);
}

void LibraryFixture::TearDown()
{
    // The logger is swapped back while m_log still exists, since the sink writes into that stream
    // by reference.
    spdlog::set_default_logger(m_oldLogger);
    qputenv("XDG_DATA_HOME", m_oldDataHome);
}

void LibraryFixture::createServices(const QList<QPair<QString, QString>>& barcodes)
{
    const auto factory = std::make_shared<BarcodesLib::GeneratorsFactory>();
    for (const auto& barcode : barcodes)
    {
        Model::Main model(barcode.second);
        initFromGenerator(model, factory);
        writeFile(libraryPath(barcode.first + ".json"), mapToJson(model.save()));
    }
    // The files must be on disk before this call, or the library would look empty and fill itself
    // with default barcodes.
    testApplication()->createServices();
}

QString LibraryFixture::library() const
{
    return QDir::toNativeSeparators(m_scratch.filePath("Veltrane/Tessara/Barcodes"));
}

QString LibraryFixture::libraryPath(const QString& fileName) const
{
    return QDir(library()).filePath(fileName);
}

QStringList LibraryFixture::libraryFiles() const
{
    return QDir(library()).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

std::string LibraryFixture::log() const
{
    return m_log->str();
}
