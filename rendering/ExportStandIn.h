// Stand-in for the export and render-tree entry points until the real ones land; same names and signatures as
// rendering/Export.h and rendering/RenderTree.h. Remove this file when those headers exist.
#pragma once

#include "barcodeslib/layout/Adapters.h"
#include "model/GeneratorBridge.h"
#include "rendering/SerializerColors.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <memory>

namespace Model
{
class Main;
}

namespace Rendering
{

std::shared_ptr<BarcodesLib::IRenderable> buildRenderTree(const Model::Main& model,
                                                          const GeneratorsFactoryPtr& factory);

QByteArray exportBarcode(const Model::Main& model, const GeneratorsFactoryPtr& factory, const QString& format);

struct BarcodeSizes
{
    QSizeF barcode;
    QSizeF total;
};
BarcodeSizes barcodeSizes(const Model::Main& model, const GeneratorsFactoryPtr& factory);
QSizeF barcodeSize(const Model::Main& model, const GeneratorsFactoryPtr& factory);

SerializerColors cmykColors(const Model::Main& model);
SerializerColors rgbColors(const Model::Main& model);
SerializerColors monochromeColors(const Model::Main& model);

} // namespace Rendering
