// Helpers shared by the model tests: the generator registry, fresh documents and paths into saved maps.
#pragma once

#include "model/GeneratorBridge.h"
#include "model/Main.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>

/// One registry for every test, as the application shares one.
const GeneratorsFactoryPtr& testFactory();

/// A document of `symbology` with its generator's elements and defaults.
std::shared_ptr<Model::Main> newDocument(const QString& symbology);

/// The value at a path of a saved map such as "qr/mask" or "texts/0/font-size"; invalid when absent.
QVariant savedValue(const QVariantMap& saved, const QString& path);

/// A file of tests/data/model, compiled into the test executable as a resource.
QByteArray testData(const QString& name);
