// Layout chains, small command lists and external checkers shared by the rendering tests.
#pragma once

#include "barcodeslib/layout/Adapters.h"
#include "model/GeneratorBridge.h"
#include "model/Main.h"
#include "rendering/DrawCommand.h"
#include "rendering/Render2Commands.h"
#include "rendering/SerializerColors.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>

namespace Testing
{

/// A QR Code of `data` with 5 mm margins and a background; with `caption`, a free text block above the symbol.
std::shared_ptr<BarcodesLib::IRenderable> qrChain(const std::string& data, const std::string& caption = {});

/// The chain measured and drawn into commands.
Rendering::RecordedPicture recordQr(const std::string& data, const std::string& caption = {});

/// Two rectangles: a 10 x 20 mm background in slot 0 and a 5 x 20 mm bar in slot 1 over its left half.
DrawCommandList barFixture();

/// Process colours: black ink on white.
SerializerColors cmykBlackOnWhite();
SerializerColors rgbBlackOnWhite();

struct ToolResult
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
/// Runs an external checker, in `workingDirectory` when given; exit code -1 when it cannot start.
ToolResult runTool(const QString& program, const QStringList& args, const QString& workingDirectory = {});

/// One registry for every test, as the application shares one.
const GeneratorsFactoryPtr& testFactory();

/// A new document of the symbology with its generator's elements and defaults.
std::shared_ptr<Model::Main> newDocument(const QString& symbology);

/// Makes the process ready for whole-document rendering: the embedded fonts registered, the application version
/// set, the colour converter created on this thread, and the settings store moved to an empty scratch folder so
/// that no "Units" of the user's own changes the information list. Call on the main thread; later calls do nothing.
void prepareDocumentRendering();

/// Writes the bytes into the scratch folder under a unique name with the suffix; returns the path.
QString writeScratch(const QByteArray& bytes, const QString& suffix);

/// Renders an EPS or PDF file with Ghostscript (png16m) at `dpi`; a null image when Ghostscript fails.
QImage ghostscriptRender(const QString& path, int dpi, bool eps);

/// A TIFF file read back with libtiff as ARGB32; a null image when libtiff cannot read it.
QImage readTiff(const QString& path);

} // namespace Testing
