// The parse mode: the barcodes of one image file printed to standard output.
#include "app/Application.h"
#include "app/ParametersParser.h"
#include "common/QStringFormatter.h"
#include "reading/Decoder.h"
#include "reading/ImageLimit.h"

#include <cstdio>
#include <spdlog/spdlog.h>

int Application::runParse()
{
    const QStringList args = m_parser->positionalArguments();
    if (args.isEmpty())
    {
        spdlog::error("NO IMAGE PROVIDED");
        return 1;
    }
    if (args.size() > 1)
    {
        spdlog::error("JUST ONE IMAGE FILE IS NEEDED");
        return 1;
    }
    try
    {
        // The format comes from the file's first bytes; a picture too large, or of a format not read, is refused before
        // it is decoded.
        const BoundedImage read = loadBoundedImage(args.constFirst());
        if (!read.refusal.isEmpty())
        {
            spdlog::error("{}", read.refusal);
            return 1;
        }
        if (read.image.isNull())
        {
            spdlog::error("UNABLE TO LOAD IMAGE");
            return 1;
        }
        if (stopRequestedBeforeWork())
            return 1;
        Decoder decoder(m_factory);
        const QVector<Decoder::Result> results = decoder.decode(read.image);
        if (results.isEmpty())
        {
            spdlog::info("BARCODE NOT FOUND");
            return 1;
        }
        for (const Decoder::Result& result : results)
            std::printf("%s\n", QStringLiteral("%1:%2").arg(result.type, result.text).toUtf8().constData());
        std::fflush(stdout);
        return 0;
    }
    catch (const std::exception& e)
    {
        spdlog::error("{}", e.what());
        return 1;
    }
}
