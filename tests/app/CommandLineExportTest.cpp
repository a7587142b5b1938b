// The command-line export, run through the built program as a user would.
#include "ProgramRun.h"
#include "barcodeslib/GeneratorsFactory.h"
#include "common/FileUtils.h"
#include "model/DataRecord.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "model/SavedBarcode.h"
#include "model/elements/TextBlocks.h"
#include "model/elements/WiFi.h"
#include "rendering/Export.h"
#include "tests/support/Readers.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// A saved QR Code barcode holding "From file" with one text block that shows the variable {lot}.
QString writeSavedBarcode(const ProgramScratch& scratch)
{
    // The file is made with the model classes and not written by hand, so it has the format the
    // program itself saves.
    auto factory = std::make_shared<BarcodesLib::GeneratorsFactory>();
    Model::Main model(QStringLiteral("qr-code"));
    initFromGenerator(model, factory);
    model.applyData(DataRecord(QStringLiteral("From file")));
    Model::Elements::TextBlocks::Text block;
    block.text = QStringLiteral("Lot {lot}");
    block.fontFamily = QStringLiteral("Liberation Sans");
    block.fontStyle = QStringLiteral("Regular");
    block.offsetV = -5.0;
    // The block is added to the texts of the model before save(), so the placeholder {lot} is
    // stored as it stands and is replaced only when the program exports the barcode.
    model.get_texts(true)->appendLoaded(block);
    // The blank in the file name is deliberate: it checks that a path with a blank passes through
    // --symbology in one piece.
    const QString path = scratch.path("saved/lot label.json");
    writeFile(path, mapToJson(model.save()));
    return path;
}

// A file that cannot be opened gives an empty array. A check for a signature then fails, but two
// unreadable files would compare as equal, so callers that compare contents also check the exit
// code.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A PNG that was not written loads as a null image, and the tests of refused exports expect an
// empty list for it.
QStringList decodedTexts(const QString& path)
{
    return Testing::zbarDecode(QImage(path));
}

// Returns files only, sorted by name, so expected lists must be written in that order. A folder
// that does not exist gives an empty list, just like an empty one.
QStringList sortedEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A log line as the console shows it with the default pattern: "[<time>] [<level>] <text>".
QString logLine(const char* level, const QString& text)
{
    // The time is left out because it changes with each run. The line feed at the end forces a
    // match up to the end of the line, so a message with extra text behind it does not pass. Both
    // values are filled in by one arg call, so a "%2" inside a message is not replaced again.
    return QStringLiteral("[%1] %2\n").arg(QLatin1String(level), text);
}

} // namespace

TEST(CommandLineExport, ExportsOneBarcodeThatReadersDecode)
{
    ProgramScratch scratch;
    const QString saved = writeSavedBarcode(scratch);
    struct Case
    {
        const char* name;
        QStringList arguments;
        QString output;
        QStringList decoded; // as zbarimg reads the PNG
        // True where the arguments hold no --data, so the program has to say that it uses the
        // barcode's own data.
        bool defaultDataWarning;
    };
    // For the check digit case, the digits of 400638133393 weighted 1 and 3 in turn add up to 20 +
    // 3 x 23 = 89, and 1 is missing to the next multiple of ten, hence 4006381333931. The case
    // with the display name relies on the scratch library, which the first run fills with the
    // defaults.
    const Case cases[] = {
        {"generator id with data", {"--symbology=qr-code", "--data=Hello"}, "hello.png", {"Hello"}, false},
        {"UTF-8 data and path", {"--symbology=qr-code", "--data=Grüße"}, "grüße.png", {"Grüße"}, false},
        {"check digit added", {"--symbology=ean-13", "--data=400638133393"}, "ean.png", {"4006381333931"}, false},
        {"library barcode by its display name",
         {"--symbology=QR Code", "--data=Library"},
         "lib.png",
         {"Library"},
         false},
        {"saved barcode file, its own data kept", {"--symbology=" + saved}, "saved.png", {"From file"}, true},
        {"suffix in capitals", {"--symbology=code-128", "--data=ABC-123"}, "upper.PNG", {"ABC-123"}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString output = scratch.path("out/" + c.output);
        const ProgramResult result = scratch.run(c.arguments + QStringList{"--output=" + output});
        EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
        EXPECT_TRUE(result.out.contains(logLine("info", "Command line mode activated")));
        EXPECT_TRUE(result.out.contains(logLine("info", " - exporting single barcode to a file")));
        EXPECT_TRUE(result.out.contains(logLine("info", " - output file: " + output)));
        EXPECT_TRUE(result.out.contains(logLine("info", "Export finished")));
        // Compares the presence of the warning with the flag, so a warning that appears without
        // need fails the test as well as a missing one.
        EXPECT_EQ(result.out.contains(logLine(
                      "warning", "Barcode data is not provided, --data=xxx argument is expected. Using default data.")),
                  c.defaultDataWarning);
        EXPECT_EQ(decodedTexts(output), c.decoded);
    }
}

TEST(CommandLineExport, EveryPartOfTheDataIsEncoded)
{
    ProgramScratch scratch;
    // Selects the program that reads the PNG back for a case; the symbologies are divided between
    // the two decoders.
    enum class Reader
    {
        Zbar,
        ZXing,
    };
    struct Case
    {
        const char* name;
        const char* symbology;
        QString data;
        Reader reader;
        QStringList decoded;
    };
    // The GS1 symbols read back by zbarimg and ZXingReader -bytes as the element string without brackets (AI 10
    // is the last field, so no separator follows it); ZXingReader prints DataBar Expanded in brackets.
    const QString gs1 = QStringLiteral("(01)09501101530003(10)AB(C)12");
    // The brackets around the AIs 01 and 10 disappear and the rest stays: 01, 09501101530003, 10
    // and AB(C)12 are joined. (C) is no AI, so its brackets belong to the value of field 10.
    const QString gs1Read = QStringLiteral("010950110153000310AB(C)12");
    // A semicolon divides data and add-on only where the symbology has an add-on, as in the EAN-13
    // case. In QR Code, PDF417 and the like it is part of the text, and the cases check that
    // nothing behind it is lost.
    const Case cases[] = {
        {"QR Code, key=value pairs", "qr-code", "key=1;value=2", Reader::Zbar, {"key=1;value=2"}},
        {"QR Code, vCard name with empty parts", "qr-code", "N:Doe;John;;;", Reader::Zbar, {"N:Doe;John;;;"}},
        {"QR Code, blanks around the text trimmed", "qr-code", "  N:Doe;John;;; ", Reader::Zbar, {"N:Doe;John;;;"}},
        {"Data Matrix", "datamatrix", "N:Doe;John;;;", Reader::ZXing, {"N:Doe;John;;;"}},
        {"PDF417", "pdf-417", "key=1;value=2", Reader::ZXing, {"key=1;value=2"}},
        {"Aztec Code", "aztec-code", "N:Doe;John;;;", Reader::ZXing, {"N:Doe;John;;;"}},
        {"Code 128", "code-128", "key=1;value=2", Reader::Zbar, {"key=1;value=2"}},
        {"GS1-128 with a bracket that opens no AI", "gs1-128", gs1, Reader::Zbar, {gs1Read}},
        {"GS1 DataMatrix with a bracket that opens no AI", "gs1-datamatrix", gs1, Reader::ZXing, {gs1Read}},
        {"DataBar Expanded with a bracket that opens no AI", "databar-expanded", gs1, Reader::ZXing, {gs1}},
        // zbarimg -Sbinary writes the two symbols without a separator: the add-on 12, then the EAN-13.
        {"EAN-13 keeps its add-on", "ean-13", "400638133393;12", Reader::Zbar, {"124006381333931"}},
        {"ISBN with hyphens", "isbn-13", "978-3-16-148410-0", Reader::Zbar, {"9783161484100"}},
        {"ISBN with blanks", "isbn-13", "978 3 16 148410 0", Reader::Zbar, {"9783161484100"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString output = scratch.path(QStringLiteral("parts/%1.png").arg(QLatin1String(c.symbology)));
        // Several cases share a symbology and therefore an output name. Without the removal, a run
        // that wrote nothing could be judged by the image of the case before it.
        QFile::remove(output);
        const ProgramResult result = scratch.run({QStringLiteral("--symbology=%1").arg(QLatin1String(c.symbology)),
                                                  "--data=" + c.data, "--output=" + output});
        ASSERT_EQ(result.exitCode, 0) << result.out.toStdString();
        const QImage image(output);
        // The option switches on zbarimg's reading of two-digit add-ons, which the EAN-13 case
        // needs in order to see the 12.
        const QStringList decoded =
            c.reader == Reader::Zbar ? Testing::zbarDecode(image, {"-Sean2.enable"}) : Testing::zxingDecode(image);
        EXPECT_EQ(decoded, c.decoded);
    }
}

// Contact, Wi-Fi and payment templates take their fields from a data file's columns: data given with --data has
// nowhere to go, unless a saved template names it in a placeholder.
TEST(CommandLineExport, PayloadTemplatesRefuseDataThatHasNowhereToGo)
{
    ProgramScratch scratch;
    auto factory = std::make_shared<BarcodesLib::GeneratorsFactory>();
    Model::Main wifi(QStringLiteral("qr-wifi-code"));
    initFromGenerator(wifi, factory);
    // With {data} as the network name the template has a place for the --data value, which makes
    // this the one case that must be accepted.
    wifi.get_wifi()->set_ssid(QStringLiteral("{data}"), true);
    const QString namedByData = scratch.path("saved/wifi by data.json");
    writeFile(namedByData, mapToJson(wifi.save()));

    struct Case
    {
        const char* name;
        QString symbology;
        QString data;
        // Only the start of the decoded text is compared, because the fields behind the network
        // name come from the generator's defaults.
        QString decodedPart; // empty: refused
    };
    const Case cases[] = {
        {"Wi-Fi", "qr-wifi-code", "WIFI:S:Cafe;T:WPA;P:secret;;", {}},
        {"contact card", "qr-vcard-code", "BEGIN:VCARD\nN:Doe;John\nEND:VCARD", {}},
        {"payment", "qr-epc-code", "BCD;002;1;SCT;;ACME;DE89370400440532013000", {}},
        {"a saved template with {data} in a field takes it", namedByData, "Cafe", "WIFI:S:Cafe;"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString output = scratch.path("payload/out.png");
        // All cases write to the same path, so the check that a refused export leaves no file
        // needs a clean start.
        QFile::remove(output);
        const ProgramResult result =
            scratch.run({"--symbology=" + c.symbology, "--data=" + c.data, "--output=" + output});
        if (!c.decodedPart.isEmpty())
        {
            EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
            const QStringList decoded = decodedTexts(output);
            ASSERT_EQ(decoded.size(), 1);
            EXPECT_TRUE(decoded[0].startsWith(c.decodedPart)) << decoded[0].toStdString();
            continue;
        }
        // A refusal shows in four ways: exit code 1, a message that names data and symbology, no
        // "Export finished" line and no output file. The contact card's data contains line feeds,
        // which works here because the output is searched as one text and not line by line.
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.out.contains(logLine(
            "error", QStringLiteral("Barcode data '%1' cannot be used with symbology '%2': the fields of this template "
                                    "are filled from --var values or the named columns of a data file (--source), "
                                    "written as {name} placeholders in the fields of a saved barcode")
                         .arg(c.data, c.symbology))))
            << result.out.toStdString();
        EXPECT_FALSE(result.out.contains(logLine("info", "Export finished")));
        EXPECT_FALSE(QFile::exists(output));
    }
}

// One contact, Wi-Fi network or payment is made from a saved template without a data file: --var values fill its
// placeholders as columns of the same names would.
TEST(CommandLineExport, VarValuesFillTheTemplatesPlaceholders)
{
    ProgramScratch scratch;
    auto factory = std::make_shared<BarcodesLib::GeneratorsFactory>();
    // Saves a template for the given symbology and returns its path. The edit runs after
    // initFromGenerator, so it changes a barcode that already has its defaults and is not
    // overwritten by them.
    const auto save = [&](const QString& name, const QString& symbology,
                          const std::function<void(Model::Main&)>& edit) {
        Model::Main model(symbology);
        initFromGenerator(model, factory);
        edit(model);
        const QString path = scratch.path("saved/" + name + ".json");
        writeFile(path, mapToJson(model.save()));
        return path;
    };
    // Only the name and the password become placeholders. The parts T:WPA and H:false in the
    // expected text come from the defaults.
    const QString wifi = save("wifi", "qr-wifi-code", [](Model::Main& m) {
        m.get_wifi()->set_ssid(QStringLiteral("{ssid}"), true);
        m.get_wifi()->set_password(QStringLiteral("{pw}"), true);
    });
    const QString item =
        save("item", "code-128", [](Model::Main& m) { m.applyData(DataRecord(QStringLiteral("Item {sku}"))); });
    const QString plain =
        save("plain", "code-128", [](Model::Main& m) { m.applyData(DataRecord(QStringLiteral("Plain 42"))); });
    struct Case
    {
        const char* name;
        QStringList arguments;
        QString decoded;
        bool defaultDataWarning;
    };
    // With --var values filling the placeholders, an additional --data value is neither refused
    // nor encoded: "Item {sku}" with sku=4711 gives "Item 4711" although --data=X1 is present. A
    // text without a placeholder stays as saved, and the program then warns that no data was
    // given.
    const Case cases[] = {
        {"Wi-Fi name and password",
         {"--symbology=" + wifi, "--var=ssid=MyNet", "--var=pw=secret123"},
         "WIFI:S:MyNet;T:WPA;P:secret123;H:false;;",
         false},
        {"with --data too, which the template does not name",
         {"--symbology=" + wifi, "--data=Cafe", "--var=ssid=MyNet", "--var=pw=secret123"},
         "WIFI:S:MyNet;T:WPA;P:secret123;H:false;;",
         false},
        {"a main text with a placeholder", {"--symbology=" + item, "--var=sku=4711"}, "Item 4711", false},
        {"a template filled with --data given too, as a data file's row is",
         {"--symbology=" + item, "--data=X1", "--var=sku=4711"},
         "Item 4711",
         false},
        {"a text without a placeholder keeps its data", {"--symbology=" + plain, "--var=sku=4711"}, "Plain 42", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString output = scratch.path("vars/out.png");
        QFile::remove(output);
        const ProgramResult result = scratch.run(c.arguments + QStringList{"--output=" + output});
        EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
        EXPECT_EQ(decodedTexts(output), QStringList{c.decoded});
        // Searches for the start of the message only, which is enough to tell whether the warning
        // was printed.
        EXPECT_EQ(result.out.contains("Barcode data is not provided"), c.defaultDataWarning)
            << result.out.toStdString();
    }
}

TEST(CommandLineExport, ALibraryBarcodeWinsOverTheGeneratorIdOfTheSameName)
{
    ProgramScratch scratch;
    auto factory = std::make_shared<BarcodesLib::GeneratorsFactory>();
    Model::Main model(QStringLiteral("code-128"));
    initFromGenerator(model, factory);
    model.applyData(DataRecord(QStringLiteral("Library wins")));
    // The file is put into the library before the program starts for the first time. Its name is
    // the id of the QR Code generator while its content is a Code 128 barcode, so the decoded text
    // shows which of the two was chosen.
    writeFile(QDir(scratch.library()).filePath("qr-code.json"), mapToJson(model.save()));

    const QString output = scratch.path("out/wins.png");
    // No --data is given, so the text decoded below can only come from the library file.
    const ProgramResult result = scratch.run({"--symbology=qr-code", "--output=" + output});
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
    // The library is not empty, so it is not filled with the default barcodes.
    EXPECT_FALSE(result.out.contains("Creating default barcodes"));
    // Decoded by zbarimg: the Code 128 symbol of the library file, not a QR Code.
    EXPECT_EQ(decodedTexts(output), QStringList({"Library wins"}));
}

TEST(CommandLineExport, FixesDataTheSymbologyCanFixAndRefusesTheRest)
{
    ProgramScratch scratch;
    struct Case
    {
        const char* name;
        QStringList arguments;
        int exitCode;
        // The level and the text are divided by a vertical bar, so the text itself must not
        // contain one: only the first two parts are used.
        QStringList lines;   // log lines, "<level>|<text>"
        QStringList decoded; // as zbarimg reads the PNG
    };
    // In the first case the last digit 2 is replaced by the computed 1 and the export succeeds
    // with two warnings. In the second, 5000 characters exceed the limit of 4296, no correction is
    // possible and the export ends with an error.
    const Case cases[] = {
        {"wrong EAN-13 check digit recomputed (GS1 General Specifications 7.9)",
         {"--symbology=ean-13", "--data=4006381333932"},
         0,
         {"warning| - ERROR: Invalid check digit", "warning| - FIXED TO: \"4006381333931\""},
         {"4006381333931"}},
        {"too much data for any QR Code (ISO/IEC 18004 Table 7: at most 4296 alphanumeric characters)",
         {"--symbology=qr-code", "--data=" + QString(5000, 'X')},
         1,
         {"warning| - ERROR: Too much data", "error|Can't fix this barcode: Too much data"},
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString output = scratch.path("fix/out.png");
        // Makes the empty list expected for the refused case meaningful: a PNG left by the first
        // case would still decode.
        QFile::remove(output);
        const ProgramResult result = scratch.run(c.arguments + QStringList{"--output=" + output});
        EXPECT_EQ(result.exitCode, c.exitCode);
        for (const QString& line : c.lines)
        {
            const QStringList parts = line.split('|');
            EXPECT_TRUE(result.out.contains(logLine(parts[0].toLatin1().constData(), parts[1])))
                << line.toStdString() << "\n"
                << result.out.toStdString();
        }
        EXPECT_EQ(decodedTexts(output), c.decoded);
    }
}

TEST(CommandLineExport, WritesEveryFormatBySuffix)
{
    ProgramScratch scratch;
    struct Case
    {
        const char* suffix;
        // Compared with the start of the file only, so the rest may vary between library versions.
        QByteArray magic; // the format's signature at the start of the file
    };
    // The byte array is built from a C string and ends before the first zero byte, so for TIFF the
    // three bytes "II*" are compared. "II" marks little-endian byte order. In the PNG entry the
    // escape ends after 89 because P is no hexadecimal digit.
    const Case cases[] = {
        {"eps", "%!PS-Adobe-3.0 EPSF-3.0"},
        {"pdf", "%PDF-"},
        {"svg", "<?xml"},
        {"png", "\x89PNG"},
        {"tiff", "II*\0"},
        {"tif", "II*\0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.suffix);
        const QString output = scratch.path(QStringLiteral("formats/hello.%1").arg(QLatin1String(c.suffix)));
        const ProgramResult result = scratch.run({"--symbology=qr-code", "--data=Hello", "--output=" + output});
        EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
        EXPECT_TRUE(fileBytes(output).startsWith(c.magic));
    }
}

TEST(CommandLineExport, ReportsEachErrorAndExitsWithOne)
{
    ProgramScratch scratch;
    // The cases that name an output place it in the "errors" folder, so the single check after the
    // loop shows that no refused run has left a file there.
    const QString out = scratch.path("errors/out.png");
    struct Case
    {
        const char* name;
        QStringList arguments;
        // Must be the complete message, since logLine adds the line feed that has to follow it
        // directly.
        QString error;
    };
    // The cases follow the input from the symbology over the output format and the data to the
    // data file and its modes. The mode is given as LIST but reported as "list", so the spelling
    // on the command line does not matter, whereas library names and ids must match exactly.
    const Case cases[] = {
        {"output alone selects the export", {"--output=" + out}, "Symbology parameter (--symbology) is not defined"},
        {"empty symbology", {"--symbology=", "--output=" + out}, "Symbology parameter (--symbology) is not defined"},
        {"neither library name, nor file, nor id",
         {"--symbology=no-such-code", "--output=" + out},
         "Can't create object of type no-such-code"},
        {"a folder is no saved barcode",
         {"--symbology=" + scratch.path("home"), "--output=" + out},
         "Can't create object of type " + scratch.path("home")},
        {"library names are case-sensitive",
         {"--symbology=qr code", "--output=" + out},
         "Can't create object of type qr code"},
        {"no output", {"--symbology=qr-code", "--data=x"}, "Output file name is not provided"},
        {"unknown format",
         {"--symbology=qr-code", "--data=x", "--output=" + scratch.path("errors/out.bmp")},
         "BMP format is not supported"},
        {"data the barcode cannot take",
         {"--symbology=gs1-128", "--data=hello", "--output=" + out},
         "Barcode data 'hello' cannot be used with symbology 'gs1-128'"},
        {"ISBN data without a digit",
         {"--symbology=isbn-13", "--data=ABCDEF", "--output=" + out},
         "ISBN data 'ABCDEF' holds no digit"},
        {"GS1 text before the first AI",
         {"--symbology=gs1-128", "--data=(C)12(01)09501101530003", "--output=" + out},
         "GS1: error parsing '(C)12(01)09501101530003': '(C)12' does not follow a known AI in brackets"},
        {"missing data file",
         {"--symbology=qr-code", "--source=" + scratch.path("none.csv"), "--output=" + out},
         "File not exists: " + scratch.path("none.csv")},
        {"unsupported data file",
         {"--symbology=qr-code", "--source=" + testData("app/README.md"), "--output=" + out},
         "Unsupported file format: MD"},
        {"unknown mode, lower-cased",
         {"--symbology=qr-code", "--source=" + testData("app/products.csv"), "--mode=LIST"},
         "Unknown processing mode: list"},
        {"counter mode without output",
         {"--symbology=qr-code", "--source=" + testData("app/products.csv"), "--mode=counter"},
         "Output parameter is not provided: --output=xxx is needed"},
        {"data mode without output",
         {"--symbology=qr-code", "--source=" + testData("app/products.csv")},
         "Output parameter is not provided, either --output=xxx or --output-column=xxx is needed"},
        {"single mode without output",
         {"--symbology=qr-code", "--source=" + testData("app/products.csv"), "--mode=single"},
         "Output parameter is not provided, --output=xxx is needed"},
        {"unknown column",
         {"--symbology=qr-code", "--source=" + testData("app/products.csv"), "--output-column=colour",
          "--output=" + scratch.path("errors/.png")},
         "Unable to find column 'colour' in the data source"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ProgramResult result = scratch.run(c.arguments);
        EXPECT_EQ(result.exitCode, 1);
        // Checked separately from the exit code, so that a crash is not taken for an orderly
        // failure.
        EXPECT_FALSE(result.crashed);
        EXPECT_TRUE(result.out.contains(logLine("info", "Command line mode activated")));
        EXPECT_TRUE(result.out.contains(logLine("error", c.error))) << result.out.toStdString();
        EXPECT_FALSE(result.out.contains(logLine("info", "Export finished")));
    }
    // The folder may be missing or empty; both give an empty list.
    EXPECT_TRUE(sortedEntries(scratch.path("errors")).isEmpty());
}

TEST(CommandLineExport, ClampsTheResolution)
{
    ProgramScratch scratch;
    struct Case
    {
        const char* name;
        QString dpi;
        double expected; // dots per inch of the written PNG
    };
    // Values are limited to the range from 5 to 3000, and a fraction such as 72.5 is kept. A text
    // that is not a number ends at the lower limit of 5 and not at the document's 300.
    const Case cases[] = {
        {"document default", "", 300.0},   {"in range", "--dpi=600", 600.0},   {"below", "--dpi=1", 5.0},
        {"above", "--dpi=100000", 3000.0}, {"not a number", "--dpi=abc", 5.0}, {"decimal point", "--dpi=72.5", 72.5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString output = scratch.path(QStringLiteral("dpi/%1.png").arg(QLatin1String(c.name)));
        QStringList arguments = {"--symbology=qr-code", "--data=dpi", "--output=" + output};
        // The first case leaves the option out entirely, so that the resolution of the document
        // itself applies.
        if (!c.dpi.isEmpty())
            arguments.append(c.dpi);
        const ProgramResult result = scratch.run(arguments);
        ASSERT_EQ(result.exitCode, 0) << result.out.toStdString();
        // PNG keeps the resolution as whole dots per metre.
        const QImage image(output);
        // Converts inches to metres: 300 dpi is 300 / 0.0254 = 11811.02, stored as 11811, and 72.5
        // dpi gives 2854. The tolerance of one dot allows for a different way of rounding.
        EXPECT_NEAR(image.dotsPerMeterX(), std::round(c.expected / 0.0254), 1.0);
    }
}

TEST(CommandLineExport, TextVariablesReachTheBarcodeTexts)
{
    ProgramScratch scratch;
    const QString saved = writeSavedBarcode(scratch);
    // Exports the saved barcode with the given variables and returns the bytes of the SVG. Each
    // call uses its own file name, so no result can be read from an earlier export.
    const auto exportWith = [&](const QString& name, const QStringList& variables) {
        const QString output = scratch.path("vars/" + name + ".svg");
        const ProgramResult result = scratch.run(QStringList{"--symbology=" + saved, "--output=" + output} + variables);
        EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
        return fileBytes(output);
    };
    // The reference for the cases below. They are compared with it byte by byte, which needs an
    // SVG that depends on neither the file name nor the time of the export.
    const QByteArray lot7 = exportWith("lot7", {"--var=lot=7"});
    struct Case
    {
        const char* name;
        QStringList variables;
        bool sameAsLot7;
    };
    // The first three cases must draw the same as lot=7. The last two guard against the opposite
    // error: if the variable never reached the text, all the files would be equal and the first
    // three would pass for the wrong reason.
    const Case cases[] = {
        {"names and values trimmed", {"--var= lot = 7 "}, true},
        {"a later value replaces an earlier one", {"--var=lot=1", "--var=lot=7"}, true},
        {"a value without = is ignored", {"--var=lot=7", "--var=nonsense"}, true},
        {"another value draws another text", {"--var=lot=WWWWWW"}, false},
        {"no variable leaves the placeholder", {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exportWith(QLatin1String(c.name), c.variables) == lot7, c.sameAsLot7);
    }
}

TEST(CommandLineExport, ExportsADataFileInEachMode)
{
    struct Case
    {
        const char* name;
        QString source;
        // The placeholder is needed because every case gets a scratch folder of its own, whose
        // path is not known when the table is built.
        QStringList arguments; // "<out>" stands for the output folder
        QStringList files;
        QString modeLine;
    };
    const QString usingData = " - exporting multiple barcodes to a directory using barcode data as file names";
    const QString usingColumn = " - exporting multiple barcodes to a directory using column data as file names";
    const QString usingCounter = " - exporting multiple barcodes to a directory using a counter";
    const QStringList dataNames = {"4006381333931.png", "5901234123457.png", "9780201379624.png"};
    // The text before the suffix in --output is a prefix, so "item-.png" and the value Apple give
    // "item-Apple.png", and ".png" alone gives the bare value. The counter case starts at 8 and
    // has three rows, so the last number is 10 and the others are padded to two digits: 08, 09,
    // 10. A start of -3 is raised to 0, which gives 0, 1, 2.
    const Case cases[] = {
        {"data names, CSV", "app/products.csv", {"--output=<out>/.png"}, dataNames, usingData},
        {"data names, XLSX", "app/products.xlsx", {"--output=<out>/.png"}, dataNames, usingData},
        {"column names with a prefix",
         "app/products.csv",
         {"--output=<out>/item-.png", "--output-column=NAME"},
         {"item-Apple.png", "item-Book.png", "item-Pear.png"},
         usingColumn},
        {"column wins over data names",
         "app/products.xlsx",
         {"--output=<out>/.png", "--output-column=name"},
         {"Apple.png", "Book.png", "Pear.png"},
         usingColumn},
        {"a variable shadows the column of its name",
         "app/products.csv",
         {"--output=<out>/.png", "--output-column=name", "--var=name=Same"},
         // Named alike, the rows take free names: no row replaces another's file.
         {"Same 1.png", "Same 2.png", "Same.png"},
         usingColumn},
        {"counter padded to the last number",
         "app/products.csv",
         {"--mode=counter", "--counter-from=8", "--output=<out>/n.png"},
         {"n08.png", "n09.png", "n10.png"},
         usingCounter},
        {"negative counter starts at 0",
         "app/products.xlsx",
         {"--mode=Counter", "--counter-from=-3", "--output=<out>/.png"},
         {"0.png", "1.png", "2.png"},
         usingCounter},
        {"single PDF",
         "app/products.csv",
         {"--mode=SINGLE", "--output=<out>/sheet.pdf"},
         {"sheet.pdf"},
         " - exporting multiple barcodes to a single file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new scratch folder for each case, because the list of files is compared in full and
        // files of an earlier case would show up in it.
        ProgramScratch scratch;
        const QString out = scratch.path("out");
        QStringList arguments = {"--symbology=ean-13", "--source=" + testData(c.source)};
        for (const QString& argument : c.arguments)
            arguments.append(QString(argument).replace("<out>", out));
        const ProgramResult result = scratch.run(arguments);
        EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
        EXPECT_TRUE(result.out.contains(logLine("info", c.modeLine)));
        EXPECT_TRUE(result.out.contains(logLine("info", "Processing barcode '5901234123457'...")));
        EXPECT_TRUE(result.out.contains(logLine("info", "Export finished")));
        EXPECT_EQ(sortedEntries(out), c.files);
        for (const QString& file : sortedEntries(out))
        {
            // The single PDF is skipped because decodedTexts loads images; its contents are
            // checked in a test of their own. For a PNG exactly one symbol is expected, whatever
            // its text.
            if (file.endsWith(".png"))
            {
                EXPECT_EQ(decodedTexts(QDir(out).filePath(file)).size(), 1) << file.toStdString();
            }
        }
    }
}

TEST(CommandLineExport, SinglePdfHoldsEveryRowAndPassesQpdf)
{
    ProgramScratch scratch;
    const QString pdf = scratch.path("out/sheet.pdf");
    const ProgramResult result = scratch.run(
        {"--symbology=ean-13", "--source=" + testData("app/products.xlsx"), "--mode=single", "--output=" + pdf});
    // Stops the test here on failure, since the tools below need the PDF.
    ASSERT_EQ(result.exitCode, 0) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(logLine("info", " - output file: " + pdf)));
    QProcess qpdf;
    // qpdf --check reads the structure of the whole file and ends with 0 only if it finds neither
    // errors nor warnings.
    qpdf.start("qpdf", {"--check", pdf});
    ASSERT_TRUE(qpdf.waitForFinished(60000));
    EXPECT_EQ(qpdf.exitCode(), 0) << qpdf.readAllStandardOutput().toStdString();
    // Three rows fit on one sheet of the default 3 x 2 layout; Ghostscript renders it at 400 dpi and zbarimg reads all
    // three.
    const QString png = scratch.path("out/sheet.png");
    QProcess gs;
    // The page is drawn to a grey PNG because zbarimg is to read pixels. The resolution is chosen
    // high enough for the thin bars of an EAN-13.
    gs.start("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray", "-r400", "-o", png, pdf});
    ASSERT_TRUE(gs.waitForFinished(60000));
    // Without -Sbinary zbarimg ends each symbol's text with a line feed.
    QProcess zbar;
    zbar.start("zbarimg", {"-q", "--raw", png});
    ASSERT_TRUE(zbar.waitForFinished(60000));
    // Each text ends with a line feed, so the split leaves an empty part at the end, which is
    // dropped.
    QStringList decoded = QString::fromUtf8(zbar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // zbarimg reports the symbols in the order it finds them, which need not be the order of the
    // rows, so the list is sorted before it is compared.
    decoded.sort();
    EXPECT_EQ(decoded, QStringList({"4006381333931", "5901234123457", "9780201379624"}));
}

TEST(CommandLineExport, ABatchWithFailedRowsWritesTheOthersAndExitsWithOne)
{
    struct Case
    {
        const char* name;
        QStringList arguments;
        QStringList files;
    };
    // The second of the three rows is the bad one. The counter moves on for it as well, so the
    // files are numbered 1 and 3 and a number still leads back to its row. In single mode the PDF
    // is written with the remaining rows.
    const Case cases[] = {
        {"separate files",
         {"--mode=counter", "--counter-from=1", "--output=<out>/gs1-.png"},
         {"gs1-1.png", "gs1-3.png"}},
        {"single PDF", {"--mode=single", "--output=<out>/gs1.pdf"}, {"gs1.pdf"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProgramScratch scratch;
        const QString out = scratch.path("out");
        QStringList arguments = {"--symbology=gs1-128", "--source=" + testData("app/gs1-partly-bad.csv")};
        for (const QString& argument : c.arguments)
            arguments.append(QString(argument).replace("<out>", out));
        const ProgramResult result = scratch.run(arguments);
        // A failed row does not stop the run, and "Export finished" is logged as usual; the exit
        // code and the summary line are what tell a script that something is missing.
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.out.contains(logLine("info", "Processing barcode 'hello'...")));
        EXPECT_TRUE(result.out.contains(logLine("info", " - FAILED: Unable to parse this barcode, skipping")));
        EXPECT_TRUE(result.out.contains(logLine("info", "Export finished")));
        EXPECT_TRUE(result.out.contains(logLine("error", "1 of 3 barcodes could not be exported")))
            << result.out.toStdString();
        EXPECT_EQ(sortedEntries(out), c.files);
    }
}

namespace
{

// A saved QR Code whose batch settings ask for 2 columns and `rows` rows on a sheet where 3 rows fit.
QString writeSheetBarcode(const ProgramScratch& scratch, int rows, QSizeF& slot)
{
    auto factory = std::make_shared<BarcodesLib::GeneratorsFactory>();
    Model::Main model(QStringLiteral("qr-code"));
    initFromGenerator(model, factory);
    // The size of one label is handed back through slot, because the caller needs it to work out
    // where each label lies on the sheet.
    slot = Rendering::barcodeSize(model, factory);
    // Margins of 10 mm and gaps of 6 mm; the sheet ends half a label below the third row.
    model.setMetadata(QStringLiteral("batch-settings"),
                      QVariantMap{{"sheet-width", 10 + 2 * slot.width() + 6 + 10},
                                  {"sheet-height", 10 + 3 * slot.height() + 2 * 6 + slot.height() / 2},
                                  {"columns", 2},
                                  {"rows", rows},
                                  {"margin-left", 10},
                                  {"margin-top", 10},
                                  {"gap-h", 6},
                                  {"gap-v", 6}});
    // The number of rows is part of the name, so the template that fits and the one that is
    // refused do not overwrite each other.
    const QString path = scratch.path(QStringLiteral("saved/sheet of %1 rows.json").arg(rows));
    writeFile(path, mapToJson(model.save()));
    return path;
}

} // namespace

TEST(CommandLineExport, EveryLabelOfEverySheetDecodesOrTheLayoutIsRefused)
{
    ProgramScratch scratch;
    // Twelve rows: two sheets of 2 x 3 labels.
    QByteArray csv = "data\n";
    QStringList labels;
    for (int i = 1; i <= 12; ++i)
    {
        // Pads the number to two digits, so the rows run from "Label 01" to "Label 12" and each
        // text is different. A label that is missing, doubled or misplaced can then be told from
        // the others.
        labels.append(QStringLiteral("Label %1").arg(i, 2, 10, QLatin1Char('0')));
        csv += labels.last().toUtf8() + "\n";
    }
    const QString source = scratch.path("labels.csv");
    writeFile(source, csv);

    QSizeF slot;
    const QString pdf = scratch.path("sheets/fits.pdf");
    // writeSheetBarcode sets slot while the arguments are being built, so the size is known before
    // the loop below cuts out the labels.
    const ProgramResult fits = scratch.run({"--symbology=" + writeSheetBarcode(scratch, 3, slot), "--source=" + source,
                                            "--mode=single", "--output=" + pdf});
    ASSERT_EQ(fits.exitCode, 0) << fits.out.toStdString();
    // Ghostscript renders each sheet; every slot, cut out with half of each gap around it, is read by zbarimg.
    constexpr int DPI = 150;
    // Turns millimetres into pixels of the rendered page: 25.4 mm are 150 pixels, and 10 mm are 59
    // after the fraction is cut off.
    const auto px = [](double mm) { return static_cast<int>(mm / 25.4 * DPI); };
    QStringList decoded;
    for (int page = 1; page <= 2; ++page)
    {
        const QString png = scratch.path(QStringLiteral("sheets/page-%1.png").arg(page));
        QProcess gs;
        // First and last page are set to the same number, so each call writes exactly one sheet
        // into its own PNG.
        gs.start("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray", QStringLiteral("-r%1").arg(DPI),
                        QStringLiteral("-dFirstPage=%1").arg(page), QStringLiteral("-dLastPage=%1").arg(page), "-o",
                        png, pdf});
        ASSERT_TRUE(gs.waitForFinished(60000));
        const QImage sheet(png);
        // A page that does not exist or was not drawn gives a null image; stopping here is clearer
        // than six failed readings.
        ASSERT_FALSE(sheet.isNull()) << "page " << page;
        for (int i = 0; i < 6; ++i)
        {
            // Row by row: slot i is column i mod 2, row i div 2.
            const double x = 10 + (slot.width() + 6) * (i % 2) - 3;
            // The 3 is half of the 6 mm gap. For slot 3, column 1 and row 1, the cut starts at 10
            // + height + 6 - 3, which is 13 mm plus one label height from the top.
            const double y = 10 + (slot.height() + 6) * (i / 2) - 3;
            // The cut is one label plus 3 mm on each side. It ends in the middle of the gap, so a
            // neighbouring label cannot be read in its place.
            decoded += Testing::zbarDecode(sheet.copy(px(x), px(y), px(slot.width() + 6), px(slot.height() + 6)));
        }
    }
    // The lists are compared in order, so this also proves that the rows fill a sheet from left to
    // right and top to bottom before the next sheet begins.
    EXPECT_EQ(decoded, labels);

    // One row more than fits: refused before any row, nothing written.
    const QString refusedPdf = scratch.path("sheets/refused.pdf");
    const ProgramResult refused = scratch.run({"--symbology=" + writeSheetBarcode(scratch, 4, slot),
                                               "--source=" + source, "--mode=single", "--output=" + refusedPdf});
    EXPECT_EQ(refused.exitCode, 1);
    // The start and the end of the message are checked apart, because the part between them
    // depends on the measured label size.
    EXPECT_TRUE(refused.out.contains("[error] Labels of ")) << refused.out.toStdString();
    EXPECT_TRUE(refused.out.contains("2 columns and 4 rows are set, 2 columns and 3 rows fit with these margins and "
                                     "gaps\n"))
        << refused.out.toStdString();
    // The layout is checked before the first row is handled, so a refusal shows no progress line
    // and creates no PDF.
    EXPECT_FALSE(refused.out.contains("Processing barcode"));
    EXPECT_FALSE(QFile::exists(refusedPdf));
}

TEST(CommandLineExport, DataWithoutADataColumnIsWarnedOnceBeforeTheFirstRow)
{
    const QString warning = logLine("warning", "No 'data' or 'addon' columns found, all the generated barcodes will be "
                                               "the same unless you used {variables} matching the columns");
    struct Case
    {
        const char* name;
        const char* symbology;
        QByteArray csv;
        QStringList arguments; // "<out>" stands for the output folder
        // True where the file has neither a data nor an addon column and the symbology does not
        // take its text from the first column either.
        bool warned;
        // The number of output files, which also shows how many rows were read, except for the
        // single PDF, which is one file for any number of rows.
        int files;
    };
    // A first row without "data" is read as a row of data too: its first column still feeds a plain symbol, while
    // a Wi-Fi code's text comes from its fields.
    const Case cases[] = {
        {"counter names, no data column",
         "qr-wifi-code",
         "ssid,password\nhome,secret\nwork,hidden\n",
         {"--mode=counter", "--output=<out>/wifi.png"},
         true,
         3},
        {"one PDF, no data column",
         "qr-wifi-code",
         "ssid\nhome\nwork\n",
         {"--mode=single", "--output=<out>/wifi.pdf"},
         true,
         1},
        {"a variable named data is no column of the file",
         "qr-wifi-code",
         "ssid\nhome\nwork\n",
         {"--mode=counter", "--output=<out>/wifi.png", "--var=data=same"},
         true,
         3},
        {"a DATA column in capitals",
         "qr-wifi-code",
         "DATA,ssid\none,home\ntwo,work\n",
         {"--output=<out>/.png"},
         false,
         2},
        {"an addon column", "qr-code", "Addon\n12\n34\n", {"--mode=counter", "--output=<out>/addon.png"}, false, 3},
        {"a plain symbol takes the first column", "qr-code", "1001\n1002\n", {"--output=<out>/.png"}, false, 2},
        {"a plain symbol takes a first row without data too",
         "qr-code",
         "ssid,password\nhome,secret\n",
         {"--output=<out>/.png"},
         false,
         2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProgramScratch scratch;
        const QString out = scratch.path("out");
        const QString source = scratch.path("rows.csv");
        writeFile(source, c.csv);
        QStringList arguments = {QStringLiteral("--symbology=%1").arg(QLatin1String(c.symbology)), "--source=" + source};
        for (const QString& argument : c.arguments)
            arguments.append(QString(argument).replace("<out>", out));
        const ProgramResult result = scratch.run(arguments);
        // A warning, not a failure: the exit code is the run's.
        EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
        // Counts the warning instead of just looking for it, so a message repeated for each row
        // would fail.
        EXPECT_EQ(result.out.count(warning), c.warned ? 1 : 0) << result.out.toStdString();
        const int firstRow = result.out.indexOf("Processing barcode '");
        // A position of -1 means that no row was processed. The comparison of positions below
        // would have no meaning then, so the test stops here.
        ASSERT_GE(firstRow, 0) << result.out.toStdString();
        if (c.warned)
        {
            EXPECT_LT(result.out.indexOf(warning), firstRow);
        }
        // Only the number is compared, since the names depend on the mode and the data of the
        // case.
        EXPECT_EQ(sortedEntries(out).size(), c.files);
    }
}
