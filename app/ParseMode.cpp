// The parse mode: the barcodes of one image file printed to standard output.
#include "app/Application.h"
#include "app/ParametersParser.h"
#include "common/QStringFormatter.h"
#include "platform/Platform.h"
#include "reading/Decoder.h"
#include "reading/PictureSearch.h"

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
        // it is decoded. The picture reader decodes and searches it; a stop request ends the reader at once.
        if (stopRequestedBeforeWork())
            return 1;
        const PictureReadCancel stop([] { return stopRequest() != 0; });
        PictureReadOptions options;
        options.search = PictureSearch::Once;
        options.cancel = &stop;
        const PictureSearchResult found = searchPictureFile(args.constFirst(), options);
        if (found.cancelled)
        {
            spdlog::warn("{} received: the picture's reading ends, the program ends", signalName(stopRequest()));
            return 1;
        }
        if (!found.read.refusal.isEmpty())
        {
            spdlog::error("{}", found.read.refusal);
            return 1;
        }
        if (!found.decoded)
        {
            spdlog::error("UNABLE TO LOAD IMAGE");
            return 1;
        }
        const QVector<Decoder::Result> results = Decoder(m_factory).map(found.symbols);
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
