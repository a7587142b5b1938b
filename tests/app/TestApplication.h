// The application object of the application tests and a scratch library to run the user-interface classes over.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

class Application;

namespace spdlog
{
class logger;
}

/// Lets GoogleTest print texts and lists of texts readably.
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QStringList& texts, std::ostream* out);

/// The process's Application (user-interface mode), made by the tests' main.
Application* testApplication();

/// A scratch data folder (XDG_DATA_HOME) whose library "<scratch>/Veltrane/Tessara/Barcodes" the application's
/// services are created over, and a log that records every line ("<level> <text>"), also from worker threads.
class LibraryFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes the barcodes of these symbology ids as "<name>.json" files of the library (one per pair of name and
    /// id) and creates the application's services over it; with no barcodes the library fills itself with one
    /// default barcode per symbology.
    void createServices(const QList<QPair<QString, QString>>& barcodes = {});

    QString library() const;
    QString libraryPath(const QString& fileName) const;
    /// The file names of the library folder, sorted ignoring case.
    QStringList libraryFiles() const;
    std::string log() const;

private:
    QTemporaryDir m_scratch;
    QByteArray m_oldDataHome;
    std::shared_ptr<spdlog::logger> m_oldLogger;
    std::shared_ptr<std::ostringstream> m_log;
};
