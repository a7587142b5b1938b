// Pictures of the formats that are read, made byte by byte to crash, hang or exhaust their decoders, or to make them
// open files, for the tests of reading pictures apart from the program.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Testing
{

/// A file that a document names: the test makes it (a regular file with these bytes, or a FIFO nobody writes to) before
/// the run.
struct NamedFile
{
    QString path; ///< absolute, inside the folder given to hostilePictures()
    QByteArray bytes;
    bool fifo = false;
};

/// A crafted picture of a format that is read, made to crash, hang or exhaust its decoder, or to make it open files.
struct HostilePicture
{
    const char* name;
    const char* suffix;
    QByteArray bytes;
    QString fileName;              ///< the name (in the folder) under which the test writes the picture
    QVector<NamedFile> namedFiles; ///< files the document names; none of them may ever be opened
    /// The size the picture declares (its header, or the SVG's width and height or view box): it sets the child's
    /// memory limit.
    QSize declared;
};

/// One picture for each kind of attack, each file from a few bytes to 4 MB, all made in well under a second. SVG
/// documents that name files name them inside `folder` (an absolute path, a path relative to `folder`, which the test
/// uses as the working directory and where it writes the document, and a file: URL). Run unguarded, each crashes,
/// hangs or decodes for longer than 10 s, takes more than 300 MB and 6 bytes for each declared pixel, or opens a named
/// file.
QVector<HostilePicture> hostilePictures(const QString& folder);

/// Writes the picture at `path` and makes the files it names (FIFOs left without a writer); false when one fails.
bool writeHostilePicture(const HostilePicture& picture, const QString& path);

/// The paths of the files the picture names.
QStringList namedPaths(const HostilePicture& picture);

} // namespace Testing
