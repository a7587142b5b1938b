// Turns a picture of a barcode into a new barcode of the library.
#pragma once

#include "reading/Decoder.h"
#include "reading/PictureSearch.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <memory>

class IBarcodeLibrary;

namespace BarcodesLib
{
class GeneratorsFactory;
}

/// Searches an image for one barcode, enlarging a small image until a symbol is found or a side passes 1024 pixels,
/// shows the decoded data and a preview, and writes the found barcode as a new library file. A picture of more than
/// MAX_IMAGE_PIXELS is refused from its header's size before it is decoded ("The image is too large: %1 x %2
/// pixels" in place of the data), as is one whose size cannot be told before decoding or one of a format that is not
/// read ("MNG pictures are not read"). Each load replaces the whole state. GUI thread only.
///
/// An outside picture (a file, dropped or fetched bytes, another program's clipboard picture) is read, decoded and
/// searched by the picture reader while the window goes on: the state shows READING_TEXT in place of the data until
/// the reading ends. A new load, cancel() or the importer's end ends the reading in hand, whose result is never shown.
/// The program's own pictures (loadImage, the clipboard's decoded picture) are searched at once, in process.
class Importer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool sourceImageValid READ sourceImageValid NOTIFY sourceImageChanged)
    Q_PROPERTY(QImage sourceImage READ sourceImage NOTIFY sourceImageChanged)
    Q_PROPERTY(bool canImport READ canImport NOTIFY canImportChanged)
    Q_PROPERTY(QString rawData READ rawData NOTIFY rawDataChanged)
    Q_PROPERTY(bool renderedImageValid READ renderedImageValid NOTIFY renderedImageChanged)
    Q_PROPERTY(QImage renderedImage READ renderedImage NOTIFY renderedImageChanged)
    Q_PROPERTY(bool reading READ reading NOTIFY readingChanged)

public:
    /// The text shown when no barcode was found.
    static const QString NOT_FOUND_TEXT;
    /// The text shown in place of the data while a picture is being read.
    static const QString READING_TEXT;

    Importer(std::shared_ptr<BarcodesLib::GeneratorsFactory> factory, std::shared_ptr<IBarcodeLibrary> library);
    /// Ends the reading in hand and waits for its thread, which ends within moments.
    ~Importer() override;

    /// Searches the image file at the URL's local path; nothing at all happens when no file exists there.
    Q_INVOKABLE void loadSourceImage(QUrl url);
    /// Searches the image in the bytes (format from their first bytes); unreadable bytes end as "not found".
    Q_INVOKABLE void loadSourceImageData(QByteArray data);
    /// Searches the clipboard's image; a clipboard without one ends as "not found".
    Q_INVOKABLE void loadSourceImageFromClipboard();
    /// Ends the reading in hand, if any, and empties the state; its result is never shown.
    Q_INVOKABLE void cancel();
    /// Writes the found barcode to a free "<name>.json" of the library and returns its path; "" on failure
    /// (logged). The state stays, so the import can be tried again.
    Q_INVOKABLE QString importBarcode();

    /// Searches the image as described for the class; emits the four change signals.
    void loadImage(const QImage& image);

    bool sourceImageValid() const { return !m_sourceImage.isNull(); }
    QImage sourceImage() const { return m_sourceImage; }
    bool canImport() const { return m_canImport; }
    QString rawData() const { return m_rawData; }
    bool renderedImageValid() const { return !m_renderedImage.isNull(); }
    QImage renderedImage() const { return m_renderedImage; }
    /// True while an outside picture is being read.
    bool reading() const { return m_reading != nullptr; }
    /// The found symbology's display name, the base of the new file's name; "" when nothing was found.
    QString name() const { return m_name; }
    /// The found barcode in its saved form; empty when nothing was found.
    QVariantMap barcode() const { return m_barcode; }

signals:
    void sourceImageChanged();
    void canImportChanged();
    void rawDataChanged();
    void renderedImageChanged();
    void readingChanged();

private:
    using Reading = std::function<PictureSearchResult(const PictureReadOptions&)>;

    /// Ends the reading in hand, if any, and starts `read` on a thread of its own; the state shows READING_TEXT.
    void startReading(Reading read);
    /// Ends the reading in hand; its thread drops its result. False when none was in hand.
    bool endReading();
    void finishReading(const PictureSearchResult& result);
    /// Ends a search without decoding: no source image, no barcode, and the reason in place of the data.
    void refuseImage(const QString& reason);
    /// Shows the image searched and what was found in it.
    void showResults(const QImage& searched, const QVector<Decoder::Result>& results);
    /// Replaces the whole state: the source image, the text in place of the data and no barcode.
    void setState(const QImage& source, const QString& rawData);
    QString writeBarcode() const;

    std::shared_ptr<BarcodesLib::GeneratorsFactory> m_factory;
    std::shared_ptr<IBarcodeLibrary> m_library;
    QImage m_sourceImage;
    bool m_canImport = false;
    QString m_rawData;
    QImage m_renderedImage;
    QVariantMap m_barcode;
    QString m_name;
    /// The cancel of the reading in hand; null when none is. Each reading's thread is a child of the importer until
    /// it has ended.
    std::shared_ptr<PictureReadCancel> m_reading;
};
