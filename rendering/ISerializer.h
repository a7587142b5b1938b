// The output back end that turns a picture's drawing commands into a file, an image or a print.
#pragma once

#include "rendering/DrawCommand.h"

#include <QStringList>

class ISerializer
{
public:
    virtual ~ISerializer() = default;
    /// Starts a page of `width` x `height` points.
    virtual void beginPage(double width, double height) = 0;
    /// Emits one picture on the current page; (dx, dy) points are added to every absolute point (MoveTo, LineTo,
    /// CurveTo), never to RLineTo. The list is only read during the call.
    virtual void draw(const DrawCommandList& commands, double dx, double dy) = 0;
    /// Document keywords (the barcode information list); ignored by writers that keep none. Call before
    /// beginPage.
    virtual void setKeywords(const QStringList& keywords) { Q_UNUSED(keywords) }
    /// Whether setKeywords keeps them: the list is only worked out for writers that do.
    virtual bool keepsKeywords() const { return false; }
};
