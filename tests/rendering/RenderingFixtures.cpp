/*
 * Builds the inputs that the rendering tests share and wraps the outside programs and readers that
 * judge the output. Symbols are made as chains of adapters and recorded into draw commands;
 * produced bytes go to scratch files, whose paths are handed to command-line tools or to libtiff.
 * A tool or image that fails comes back as a value, exit code -1 or a null image, so a caller has
 * to check it. Two things last for the whole process: the generators factory and the one-time
 * setup for document rendering.
 */
#include "tests/rendering/RenderingFixtures.h"

#include "barcodeslib/layout/TextAdapter.h"
#include "barcodeslib/qr/BaseQRGenerator.h"
#include "common/ColorConverter.h"
#include "rendering/EmbeddedFonts.h"
#include "rendering/Units.h"
#include "tests/support/Readers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QUuid>
#include <tiffio.h>
#include <vector>

namespace Testing
{

// Wraps from the inside out: symbol, optional caption, margins, background. The margins come after
// the caption so that they enclose it too, and the background comes last so that it lies under the
// margins as well. An empty caption leaves the text adapter out of the chain.
std::shared_ptr<BarcodesLib::IRenderable> qrChain(const std::string& data, const std::string& caption)
{
    auto qr = std::make_shared<BarcodesLib::QRGenerator>();
    qr->setText(data);
    std::shared_ptr<BarcodesLib::IRenderable> node = std::make_shared<BarcodesLib::BarcodeAdapter>(qr, 1.0);
    if (!caption.empty())
    {
        auto text = std::make_shared<BarcodesLib::TextAdapter>(node);
        // Centred over the 42 mm symbol, its ink 2 mm above the symbol's top.
        text->addText(caption, 21, 2, "Liberation Sans", "Regular", 12, false, 1, 0, 0, 12);
        node = text;
    }
    node = std::make_shared<BarcodesLib::MarginsAdapter>(node, 5, 5, 5, 5);
    return std::make_shared<BarcodesLib::BackgroundAdapter>(node);
}

Rendering::RecordedPicture recordQr(const std::string& data, const std::string& caption)
{
    return Rendering::recordPicture(*qrChain(data, caption));
}

DrawCommandList barFixture()
{
    using Rendering::mmToPt;
    DrawCommandList list;
    // The fourth argument is the top edge, with y pointing up: both rectangles start at 20 mm
    // (56.69 points) and reach down to 0. The background is appended first so that the bar is
    // painted over it.
    Rendering::appendRectCommands(list, 0, 0, mmToPt(20), mmToPt(10), mmToPt(20));
    Rendering::appendRectCommands(list, 1, 0, mmToPt(20), mmToPt(5), mmToPt(20));
    return list;
}

SerializerColors cmykBlackOnWhite()
{
    return {QColor::fromCmykF(0, 0, 0, 1), QColor::fromCmykF(0, 0, 0, 0), {}, {}};
}

SerializerColors rgbBlackOnWhite()
{
    return {QColor(0, 0, 0), QColor(255, 255, 255), {}, {}};
}

ToolResult runTool(const QString& program, const QStringList& args, const QString& workingDirectory)
{
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    // The arguments go to the program as a list, without a shell, so spaces or parentheses in a
    // path need no quoting.
    process.start(program, args);
    ToolResult result;
    if (!process.waitForStarted(10000))
        return result;
    // Closing standard input gives a tool that reads it an end of file instead of leaving it
    // waiting for the timeout.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

const GeneratorsFactoryPtr& testFactory()
{
    // Created on the first call; C++ makes that initialisation safe when several threads arrive at
    // once, and the returned reference stays valid until the process exits.
    static const GeneratorsFactoryPtr factory = std::make_shared<BarcodesLib::GeneratorsFactory>();
    return factory;
}

std::shared_ptr<Model::Main> newDocument(const QString& symbology)
{
    auto model = std::make_shared<Model::Main>(symbology);
    initFromGenerator(*model, testFactory());
    return model;
}

void prepareDocumentRendering()
{
    static const bool prepared = [] {
        Rendering::registerEmbeddedFonts();
        QCoreApplication::setApplicationVersion("2.6.4");
        ColorConverter::instance();
        const QString settings = scratchDir() + "/settings";
        QDir().mkpath(settings);
        // Has to run before the QSettings objects it should affect are created, since existing
        // ones keep their old path.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings);
        return true;
    }();
    (void)prepared;
}

QString writeScratch(const QByteArray& bytes, const QString& suffix)
{
    const QString path = scratchDir() + "/" + QUuid::createUuid().toString(QUuid::WithoutBraces) + "." + suffix;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QImage ghostscriptRender(const QString& path, int dpi, bool eps)
{
    const QString out = path + ".png";
    QStringList args{"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", QStringLiteral("-r%1").arg(dpi)};
    // Cuts the page to the file's bounding box; without it an EPS would be rendered on a sheet of
    // the default paper size.
    if (eps)
        args << "-dEPSCrop";
    args << "-o" << out << path;
    if (runTool("gs", args).exitCode != 0)
        return {};
    return QImage(out);
}

QImage readTiff(const QString& path)
{
    TIFF* tiff = TIFFOpen(path.toLocal8Bit().constData(), "r");
    if (!tiff)
        return {};
    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
    std::vector<uint32_t> raster(static_cast<size_t>(width) * height);
    // The oriented variant delivers the top row first, as QImage stores it; plain
    // TIFFReadRGBAImage starts at the bottom. The file is closed before the result is looked at,
    // so the failing path releases it too.
    const bool read = TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 0);
    TIFFClose(tiff);
    if (!read)
        return {};
    // libtiff's packed ABGR (TIFFGetR and friends) to Qt's ARGB.
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t p = raster[y * width + x];
            image.setPixel(static_cast<int>(x), static_cast<int>(y),
                           qRgba(TIFFGetR(p), TIFFGetG(p), TIFFGetB(p), TIFFGetA(p)));
        }
    return image;
}

} // namespace Testing
