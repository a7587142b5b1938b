/*
 * Runs zbarimg, ZXingReader and zint as child processes and turns their output into strings or
 * images. Pictures travel as uniquely named PNG files in one scratch folder, while text results
 * come back over standard output. The programs must be on the search path; a decoder that cannot
 * be started gives an empty list, just like one that reads nothing.
 */
#include "tests/support/Readers.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

namespace Testing
{

namespace
{

// Returns whatever the program printed, whatever its exit code. An empty result can also mean that
// it did not start within 10 seconds.
QByteArray run(const QString& program, const QStringList& args, const QByteArray& input = {})
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(10000))
        return {};
    if (!input.isEmpty())
        process.write(input);
    // Closing the channel gives the child end of file on its input; a program that reads until
    // then would otherwise wait on.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

QString saveTemp(const QImage& image)
{
    const QString path = scratchDir() + "/" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".png";
    image.save(path);
    return path;
}

} // namespace

QImage zintImage(int symbology, const QString& data, int scale)
{
    const QString path = scratchDir() + "/" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".png";
    QProcess zint;
    zint.start("zint", {"-b", QString::number(symbology), "-d", data, "-o", path, "--scale=" + QString::number(scale),
                        "--quietzones"});
    // A program that cannot be started also ends here, since waitForFinished() then returns false.
    if (!zint.waitForFinished(30000) || zint.exitCode() != 0)
        return QImage();
    return QImage(path);
}

QString scratchDir()
{
    // Created at the first call and deleted with its contents when the program exits normally.
    static QTemporaryDir dir;
    return dir.path();
}

QStringList zbarDecode(const QImage& image, const QStringList& extraArgs)
{
    const QString path = saveTemp(image);
    // -Sbinary keeps the bytes as encoded instead of guessing a character set.
    const QByteArray out = run("zbarimg", QStringList{"-q", "--raw", "-Sbinary"} + extraArgs + QStringList{path});
    QFile::remove(path);
    QStringList result;
    // Just one trailing newline is cut, so a newline that belongs to the data stays.
    if (!out.isEmpty())
        result << QString::fromUtf8(out.endsWith('\n') ? out.chopped(1) : out);
    return result;
}

QStringList zxingDecode(const QImage& image, const QString& format, bool pure)
{
    const QString path = saveTemp(image);
    QStringList args;
    if (!format.isEmpty())
        args << "-format" << format;
    if (pure)
        args << "-ispure";
    args << "-bytes" << path;
    const QByteArray out = run("ZXingReader", args);
    QFile::remove(path);
    QStringList result;
    if (!out.isEmpty())
        result << QString::fromUtf8(out);
    return result;
}

QStringList zintDump(int symbology, const QByteArray& data, const QStringList& extraArgs)
{
    QStringList args{"--dump", "-b", QString::number(symbology)};
    // Latin-1 turns each byte into the character of the same number, so no byte is lost on the way
    // into the string.
    args << extraArgs << "--esc" << "-d" << QString::fromLatin1(data);
    const QString out = QString::fromUtf8(run("zint", args));
    QStringList rows;
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts))
    {
        // remove() returns a reference into its object, so the hexadecimal row must live in a variable of its own.
        const QString hexRow = line.trimmed().remove(' ');
        QString modules;
        // Padding keeps leading light modules: 2 becomes 0010, not 10, and a row A5 becomes
        // 10100101.
        for (const QChar digit : hexRow)
            modules += QString::number(QString(digit).toInt(nullptr, 16), 2).rightJustified(4, '0');
        rows << modules;
    }
    return rows;
}

} // namespace Testing
