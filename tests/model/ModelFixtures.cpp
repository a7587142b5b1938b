/*
 * Builds the documents and reads the files that the model tests start from, and finds single
 * values inside saved maps. A document is constructed first and then filled from one shared
 * registry, which is created on first use.
 */
#include "tests/model/ModelFixtures.h"

#include <QFile>
#include <QStringList>

const GeneratorsFactoryPtr& testFactory()
{
    static const GeneratorsFactoryPtr factory = std::make_shared<BarcodesLib::GeneratorsFactory>();
    return factory;
}

std::shared_ptr<Model::Main> newDocument(const QString& symbology)
{
    auto model = std::make_shared<Model::Main>(symbology);
    initFromGenerator(*model, testFactory());
    return model;
}

QVariant savedValue(const QVariantMap& saved, const QString& path)
{
    QVariant value = saved;
    for (const QString& part : path.split(QLatin1Char('/')))
    {
        if (value.type() == QVariant::Map)
        {
            value = value.toMap().value(part);
        }
        else if (value.type() == QVariant::List)
        {
            // An index past the end gives an invalid value, like a missing key; a further path
            // part then ends in the branch below.
            value = value.toList().value(part.toInt());
        }
        else
        {
            return QVariant();
        }
    }
    return value;
}

QByteArray testData(const QString& name)
{
    QFile file(QStringLiteral(":/model/") + name);
    if (!file.open(QIODevice::ReadOnly))
    {
        return QByteArray();
    }
    return file.readAll();
}
