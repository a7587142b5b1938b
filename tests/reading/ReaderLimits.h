// The picture reader's limits set for the life of an object, for tests that lower or raise them.
#pragma once

#include "reading/PictureReader.h"

namespace Testing
{

class ReaderLimits
{
public:
    explicit ReaderLimits(const PictureReaderLimits& limits) : m_saved(pictureReaderLimits())
    {
        setPictureReaderLimits(limits);
    }
    ~ReaderLimits() { setPictureReaderLimits(m_saved); }
    ReaderLimits(const ReaderLimits&) = delete;
    ReaderLimits& operator=(const ReaderLimits&) = delete;

private:
    const PictureReaderLimits m_saved;
};

} // namespace Testing
