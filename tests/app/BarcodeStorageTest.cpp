/*
 * Tests how BarcodeStorage fills, lists, names and watches the folder of saved barcodes, using
 * real files in a temporary data folder. StorageFixture points XDG_DATA_HOME and the application
 * names at that folder and swaps the default logger for one that writes into a string. Both must
 * be in place before a BarcodeStorage is built, because the tests expect its constructor to do the
 * filling or converting. A test therefore lays out its files first, constructs the storage, and
 * then checks files(), the disk and the log. Later changes to the folder are tested through direct
 * slot calls and through the event loop.
 */
#include "app/BarcodeStorage.h"

#include "AppTestPaths.h"
#include "barcodeslib/GeneratorsFactory.h"
#include "common/FileUtils.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "model/SavedBarcode.h"
#include "tests/support/FullDisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sstream>

namespace
{

// A scratch data folder (XDG_DATA_HOME) and the application's names, so that the library lies in
// <scratch>/Veltrane/Tessara/Barcodes, and a log that records every line.
class StorageFixture : public ::testing::Test
{
protected:
    // Keeps the old environment value and logger before replacing them, so that TearDown can put
    // them back. The scratch folder is checked first because the data path is built from it.
    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.isValid());
        m_oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_scratch.path()));
        QCoreApplication::setOrganizationName(QStringLiteral("Veltrane"));
        QCoreApplication::setApplicationName(QStringLiteral("Tessara"));
        m_oldLogger = spdlog::default_logger();
        // The sink refers to m_log, so log() can read what has been written at any moment. With
        // the pattern "%l %v" a line is the level, a blank and the message, such as "info Creating
        // default barcodes...", and the tests search for exactly this form.
        auto logger = std::make_shared<spdlog::logger>("", std::make_shared<spdlog::sinks::ostream_sink_st>(m_log));
        logger->set_pattern("%l %v");
        spdlog::set_default_logger(logger);
    }

    // The logger installed by SetUp writes into m_log, a member of this fixture. Left as the
    // default logger, it would outlive the stream and write into a destroyed object during the
    // next test.
    void TearDown() override
    {
        spdlog::set_default_logger(m_oldLogger);
        qputenv("XDG_DATA_HOME", m_oldDataHome);
    }

    QString library() const { return m_scratch.filePath("Veltrane/Tessara/Barcodes"); }
    QString scratch(const QString& relative) const { return m_scratch.filePath(relative); }
    // The legacy folder lies directly below the data home, without the organization name that is
    // part of the library() path.
    QString legacy() const { return m_scratch.filePath("Tessara/Saved"); }
    std::string log() const { return m_log.str(); }
    // Empties the text but keeps the stream object, which the sink still refers to. Logging goes
    // on, and later searches see only the new lines.
    void clearLog() { m_log.str(std::string()); }

    // Creates the parent folders first, because QFile::open does not create them. The function
    // returns void because ASSERT_TRUE needs that; a failed assertion leaves this helper only, not
    // the calling test.
    static void writeText(const QString& path, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Drops the folder part, so that expected lists need not contain the scratch path, which
    // differs from run to run.
    static QStringList names(const QStringList& paths)
    {
        QStringList result;
        for (const QString& path : paths)
            result.append(QFileInfo(path).fileName());
        return result;
    }

    std::shared_ptr<BarcodesLib::GeneratorsFactory> m_factory = std::make_shared<BarcodesLib::GeneratorsFactory>();

private:
    QTemporaryDir m_scratch;
    QByteArray m_oldDataHome;
    std::shared_ptr<spdlog::logger> m_oldLogger;
    std::ostringstream m_log;
};

} // namespace

TEST_F(StorageFixture, FirstRunWritesOneDefaultBarcodePerSymbology)
{
    const BarcodeStorage storage(m_factory);

    // One file per registered generator, named after its display name, holding that generator's id.
    const auto& generators = m_factory->generators();
    ASSERT_EQ(storage.files().size(), static_cast<int>(generators.size()));
    // The number is fixed here on purpose next to the comparison with the factory: a generator
    // added or lost changes both sides of the line above, but not this one.
    EXPECT_EQ(storage.files().size(), 36);
    for (const auto& generator : generators)
    {
        SCOPED_TRACE(generator.name);
        const QString path = BarcodeStorage::pathForName(QString::fromStdString(generator.name));
        ASSERT_FALSE(path.isEmpty());
        EXPECT_TRUE(storage.files().contains(path));
        const auto model = loadSavedBarcode(mapFromJson(readFile(path)), m_factory);
        EXPECT_EQ(model->symbology(), QString::fromStdString(generator.id));
    }
    // Sorts a copy by the same rule the storage should follow, lower-cased names in the order of
    // the locale, and compares it with the list as delivered.
    QStringList sorted = storage.files();
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return QString::localeAwareCompare(a.toLower(), b.toLower()) < 0;
    });
    EXPECT_EQ(storage.files(), sorted);
    EXPECT_NE(log().find("info Creating default barcodes...\n"), std::string::npos);
    EXPECT_NE(log().find("info   - OK\n"), std::string::npos);
}

namespace
{

// Counts matches that do not overlap, since each search resumes behind the previous match: "aa" is
// found twice in "aaaa", at 0 and at 2. The part must not be empty, or the position would never
// advance.
std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Every library file holds a barcode of its generator: none is empty or cut short.
void expectCompleteDefaults(const QString& library, const std::shared_ptr<BarcodesLib::GeneratorsFactory>& factory)
{
    for (const auto& generator : factory->generators())
    {
        SCOPED_TRACE(generator.name);
        // Builds the path from the folder passed in, so the check looks at the files on the disk
        // and does not rely on the storage's own lookup.
        const QString path = QDir(library).filePath(QString::fromStdString(generator.name) + ".json");
        ASSERT_TRUE(QFileInfo::exists(path));
        EXPECT_EQ(loadSavedBarcode(mapFromJson(readFile(path)), factory)->symbology(),
                  QString::fromStdString(generator.id));
    }
}

} // namespace

TEST_F(StorageFixture, AFirstStartOnAFullDiskLeavesNoEmptyFileAndTheNextStartFillsTheLibrary)
{
    Testing::FullDisk disk(scratch("disk"));
    // Overrides the data home that SetUp has set, so the library now lies on the small disk.
    // TearDown still restores the value from before the test.
    qputenv("XDG_DATA_HOME", QFile::encodeName(disk.path()));
    const QString folder = disk.path("Veltrane/Tessara/Barcodes");
    disk.makeFull();
    {
        // The handle is held for this block only. It is declared before the storage, so the
        // storage is destroyed first and lives entirely within the time when writes fail.
        const std::shared_ptr<void> failing = disk.failWritesHere();
        const BarcodeStorage storage(m_factory);
        EXPECT_TRUE(storage.files().isEmpty());
    }
    EXPECT_TRUE(QDir(folder).entryList({"*.json"}, QDir::Files | QDir::Hidden).isEmpty());
    // One error line is expected for each default barcode, followed by a single summary line with
    // the total.
    EXPECT_EQ(occurrences(log(), "error Error creating default barcode '"), 36u) << log();
    EXPECT_NE(log().find("error The barcode library could not be filled: 36 barcodes were not written; the next start "
                         "tries again\n"),
              std::string::npos)
        << log();

    disk.makeRoom();
    clearLog();
    const BarcodeStorage storage(m_factory);
    EXPECT_EQ(storage.files().size(), 36);
    expectCompleteDefaults(folder, m_factory);
    EXPECT_EQ(log().find("error"), std::string::npos) << log();
    // Lists without a name filter and with hidden files, so a leftover temporary file or a
    // ".filling" marker would raise the count above 36.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 36);
}

TEST_F(StorageFixture, AnUnfinishedFillIsTakenUpAgainForMissingAndEmptyFiles)
{
    const auto& generators = m_factory->generators();
    const QString kept = QString::fromStdString(generators.at(0).name) + ".json";
    const QString empty = QString::fromStdString(generators.at(1).name) + ".json";
    const QString missing = QString::fromStdString(generators.at(2).name) + ".json";
    struct Case
    {
        const char* name;
        // Decides whether the ".filling" marker is put into the folder before the storage starts.
        // This is the only difference in the setup of the two cases.
        bool unfinished;
        // An unfinished fill ends with the 36 defaults and "My label.json", which makes 37. A
        // finished library keeps three files: the kept one, the empty one and "My label.json".
        int expectedFiles;
        bool missingWritten;
    };
    const Case cases[] = {
        // The first fill was cut short: every default barcode missing or empty is written.
        {"unfinished fill", true, 36 + 1, true},
        // A finished library: only the empty file is written anew; a missing one was deleted by the user.
        {"finished library", false, 3, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QDir(library()).removeRecursively();
        // A barcode of the user's that a first fill named like a default, its data changed since.
        auto own = std::make_shared<Model::Main>(QString::fromStdString(generators.at(0).id));
        initFromGenerator(*own, m_factory);
        // The extra metadata makes this file differ from a fresh default, so the comparison of the
        // contents further down fails if the storage overwrites it.
        own->setMetadata(QStringLiteral("note"), QStringLiteral("mine"));
        writeText(QDir(library()).filePath(kept), mapToJson(own->save()));
        writeText(QDir(library()).filePath(empty), "");
        writeText(QDir(library()).filePath("My label.json"), mapToJson(own->save()));
        if (c.unfinished)
            writeText(QDir(library()).filePath(".filling"), "");

        const BarcodeStorage storage(m_factory);
        EXPECT_EQ(storage.files().size(), c.expectedFiles);
        EXPECT_EQ(readFile(QDir(library()).filePath(kept)), mapToJson(own->save()));
        EXPECT_EQ(loadSavedBarcode(mapFromJson(readFile(QDir(library()).filePath(empty))), m_factory)->symbology(),
                  QString::fromStdString(generators.at(1).id));
        EXPECT_EQ(QFileInfo::exists(QDir(library()).filePath(missing)), c.missingWritten);
        // The marker must be gone in both cases; if it stayed, the next start would again treat
        // deleted defaults as missing.
        EXPECT_FALSE(QFileInfo::exists(QDir(library()).filePath(".filling")));
    }
}

TEST_F(StorageFixture, FirstRunConvertsLegacyBarcodesInsteadOfDefaults)
{
    const QDir data(QStringLiteral(TESSARA_TEST_DATA_DIR "/model/legacy"));
    ASSERT_TRUE(QDir().mkpath(legacy()));
    for (const char* name : {"ean-13.xml", "qr-vcard-code.xml", "not-xml.xml"})
        ASSERT_TRUE(QFile::copy(data.filePath(name), QDir(legacy()).filePath(name)));

    const BarcodeStorage storage(m_factory);

    // Two readable legacy barcodes become two library files; the file without a symbology is skipped with a warning.
    EXPECT_EQ(names(storage.files()), QStringList({"ean-13.json", "qr-vcard-code.json"}));
    // Index 0 is the EAN-13 file because the list is sorted by name, as the check above has just
    // confirmed.
    EXPECT_EQ(loadSavedBarcode(mapFromJson(readFile(storage.files().at(0))), m_factory)->symbology(), "ean-13");
    EXPECT_NE(log().find("info Converting legacy barcode: ean-13.xml\ninfo  - OK\n"), std::string::npos);
    EXPECT_NE(log().find("warning Error converting old barcode '" + legacy().toStdString() + "/not-xml.xml': "),
              std::string::npos)
        << log();
    EXPECT_EQ(log().find("Creating default barcodes"), std::string::npos);
}

TEST_F(StorageFixture, ListsOnlyReadableJsonFilesByExactSuffix)
{
    struct Case
    {
        const char* name;
        QStringList files;
        QStringList listed;
    };
    const Case cases[] = {
        {"a hidden file alone is a library: nothing is created", {".hidden.json"}, {".hidden.json"}},
        {"sorted ignoring case", {"b.json", "A.json", "c.json"}, {"A.json", "b.json", "c.json"}},
        {"other suffixes, upper-case ones too, are not barcodes", {"x.json", "y.JSON", "z.xml"}, {"x.json"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QDir(library()).removeRecursively();
        // The text is "{}" and not empty, because the storage writes an empty file anew if it
        // bears the name of a default. An object without a symbology is enough to be listed.
        for (const QString& name : c.files)
            writeText(QDir(library()).filePath(name), "{}");
        const BarcodeStorage storage(m_factory);
        EXPECT_EQ(names(storage.files()), c.listed);
    }
}

TEST_F(StorageFixture, FindsNamesByExactSpellingAndReservesFreeNames)
{
    // One file is enough to keep the storage from creating the defaults, so "New" is certainly
    // free below and "Label" is the only name taken.
    writeText(QDir(library()).filePath("Label.json"), "{}");
    const BarcodeStorage storage(m_factory);
    const QString folder = QDir::toNativeSeparators(library());

    struct Case
    {
        const char* name;
        QString barcode;
        QString path;
    };
    const Case cases[] = {
        {"exact name", "Label", folder + "/Label.json"},
        {"other letter case is another file", "label", ""},
        {"missing", "Other", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BarcodeStorage::pathForName(c.barcode), c.path);
    }
    // A taken name gets a number after a blank, so "Label" becomes "Label 1", while a free name is
    // returned unchanged.
    EXPECT_EQ(storage.reserveName("Label"), folder + "/Label 1.json");
    EXPECT_EQ(storage.reserveName("New"), folder + "/New.json");
}

TEST_F(StorageFixture, AnnouncesAddedRemovedAndChangedLibraryFiles)
{
    writeText(QDir(library()).filePath("b.json"), "{}");
    writeText(QDir(library()).filePath("d.json"), "{}");
    BarcodeStorage storage(m_factory);
    QSignalSpy added(&storage, &BarcodeStorage::barcodeAdded);
    QSignalSpy removed(&storage, &BarcodeStorage::barcodeRemoved);
    QSignalSpy changed(&storage, &BarcodeStorage::barcodeChanged);
    // Both paths use native separators, the form in which the signals deliver them; otherwise the
    // string comparisons below could fail on some platforms.
    const QString b = QDir::toNativeSeparators(QDir(library()).filePath("b.json"));
    const QString c = QDir::toNativeSeparators(QDir(library()).filePath("C.json"));

    // A rename is an addition of the new path, then a removal of the old one; the list stays sorted.
    ASSERT_TRUE(QFile::rename(b, c));
    writeText(QDir(library()).filePath("note.txt"), "not a barcode");
    // The slot is called directly and no event loop runs in this test, so the watcher's own queued
    // reports cannot add to the counts.
    storage.onDirectoryChanged();
    EXPECT_EQ(names(storage.files()), QStringList({"C.json", "d.json"}));
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added.at(0).at(0).toString(), c);
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed.at(0).at(0).toString(), b);

    // Three reports but one signal: "note.txt" has another suffix and "elsewhere.json" lies
    // outside the library, so only the listed file is announced.
    storage.onFileChanged(c);
    storage.onFileChanged(QDir(library()).filePath("note.txt"));
    storage.onFileChanged(QDir::temp().filePath("elsewhere.json"));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), c);
}

TEST_F(StorageFixture, WatcherReportsArriveFromTheEventLoop)
{
    writeText(QDir(library()).filePath("a.json"), "{}");
    BarcodeStorage storage(m_factory);
    QSignalSpy added(&storage, &BarcodeStorage::barcodeAdded);

    writeText(QDir(library()).filePath("b.json"), "{}");
    // Queued reactions: nothing is announced until the event loop runs.
    EXPECT_EQ(added.size(), 0);
    // The wait runs the event loop and ends with the first signal, so the five seconds are spent
    // in full only when the test fails.
    ASSERT_TRUE(added.wait(5000));
    EXPECT_EQ(added.at(0).at(0).toString(), QDir::toNativeSeparators(QDir(library()).filePath("b.json")));
}
