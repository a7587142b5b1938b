// The parse mode, run through the built program: exported barcodes read back, and each refusal.
#include "ProgramRun.h"
#include "tests/support/OversizedImages.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace
{

QString exportBarcode(const ProgramScratch& scratch, const QString& symbology, const QString& data, const QString& name)
{
    const QString output = scratch.path("images/" + name);
    const ProgramResult result = scratch.run({"--symbology=" + symbology, "--data=" + data, "--output=" + output});
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
    return output;
}

} // namespace

TEST(ParseMode, PrintsTypeAndTextOfEachBarcodeFound)
{
    ProgramScratch scratch;
    struct Case
    {
        const char* name;
        QString symbology;
        QString data;
        QString file;
        QString printed; // type labels of the reader's format table
    };
    const Case cases[] = {
        {"QR Code", "qr-code", "Hello", "hello.png", "QR CODE:Hello\n"},
        {"UTF-8 text printed as UTF-8", "qr-code", "Grüße", "gruss.png", "QR CODE:Grüße\n"},
        {"Code 128", "code-128", "ABC-123", "code128.png", "CODE-128:ABC-123\n"},
        {"Data Matrix from a TIFF", "datamatrix", "Matrix 42", "matrix.tiff", "DATA MATRIX:Matrix 42\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString image = exportBarcode(scratch, c.symbology, c.data, c.file);
        const ProgramResult result = scratch.run({"--parse", image});
        EXPECT_EQ(result.exitCode, 0);
        // Only warnings and errors are logged in this mode, so the results are all that reaches standard output.
        EXPECT_EQ(result.out, c.printed);
    }
}

TEST(ParseMode, RefusesAndExitsWithOne)
{
    ProgramScratch scratch;
    const QString image = exportBarcode(scratch, "qr-code", "Hello", "hello.png");
    QImage blank(400, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    const QString blankPath = scratch.path("images/blank.png");
    ASSERT_TRUE(blank.save(blankPath));
    const QString text = scratch.path("images/note.png");
    QFile note(text);
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("not an image");
    note.close();

    struct Case
    {
        const char* name;
        QStringList arguments;
        QString error; // empty: nothing at all is printed
    };
    const Case cases[] = {
        {"no image", {"--parse"}, "NO IMAGE PROVIDED"},
        {"the image as the option's value", {"--parse=" + image}, "NO IMAGE PROVIDED"},
        {"two images", {"--parse", image, image}, "JUST ONE IMAGE FILE IS NEEDED"},
        {"missing file", {"--parse", scratch.path("images/none.png")}, "UNABLE TO LOAD IMAGE"},
        {"not an image", {"--parse", text}, "UNABLE TO LOAD IMAGE"},
        {"no barcode in the image", {"--parse", blankPath}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ProgramResult result = scratch.run(c.arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_FALSE(result.crashed);
        // With no error expected, nothing at all is printed.
        const QString expected = c.error.isEmpty() ? QString() : QStringLiteral("[error] %1\n").arg(c.error);
        if (expected.isEmpty())
        {
            EXPECT_EQ(result.out, QString());
        }
        else
        {
            EXPECT_TRUE(result.out.contains(expected)) << result.out.toStdString();
        }
    }
}

TEST(ParseMode, APictureBombIsRefusedFromItsHeaderWithinAGigabyte)
{
    ProgramScratch scratch;
    // About 100 KB of PNG that holds 30000 x 30000 pixels: 3.6 GB once decoded as 32-bit pixels.
    QImage bomb(30000, 30000, QImage::Format_Mono);
    bomb.fill(0);
    const QString bombPath = scratch.path("bomb.png");
    ASSERT_TRUE(bomb.save(bombPath));
    bomb = QImage();
    struct Case
    {
        QString name;
        QString path;
        QString refusal;
    };
    QVector<Case> cases = {{"PNG", bombPath, "The image is too large: 30000 x 30000 pixels"}};
    // Formats whose Qt handlers report another size than their decoders make, or none: 1 GB or more once decoded.
    for (const Testing::OversizedImage& image : Testing::oversizedImages())
    {
        const QString path = scratch.path(QStringLiteral("oversized.%1").arg(image.suffix));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(image.bytes) == image.bytes.size());
        cases.append({image.name, path, image.refusal});
    }
    // 1 GiB of address space for the whole program; small thread stacks and two malloc arenas keep its own threads
    // well inside it on machines with many processors.
    QProcessEnvironment environment = scratch.environment();
    environment.insert("MALLOC_ARENA_MAX", "2");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name.toStdString());
        const ProgramResult result =
            scratch.runCommand({"bash", "-c", "ulimit -s 2048 && ulimit -v 1048576 && exec \"$0\" \"$@\"",
                                programPath(), "--parse", c.path},
                               environment);
        EXPECT_FALSE(result.crashed);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.out.contains("[error] " + c.refusal + "\n")) << result.out.toStdString();
    }
}
