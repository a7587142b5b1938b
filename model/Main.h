// The document of one barcode: symbology, scale and resolution, its elements, problem state and undo stack.
#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <QVariant>
#include <QVariantMap>
#include <memory>

class DataRecord;

namespace Model
{
namespace Elements
{
class Addon;
class BarHeight;
class BoolProperty;
class BorderWidth;
class Color;
class DistanceToAddon;
class EPC;
class GS1;
class Generator1D;
class Generator2D;
class HumanReadableText;
class ISBN;
class ListProperty;
class Marks;
class Notes;
class QR;
class SimpleText;
class StringProperty;
class TextBlocks;
class VCard;
class WiFi;
} // namespace Elements

class SavedBarcode;

/// One barcode document. Made through std::make_shared and shared; used by one thread at a time.
///
/// Every set_<property>(value, direct) follows one convention: numbers are clamped to their limits (upper limit
/// first), an equal value changes nothing, direct = true assigns and emits <property>_changed, direct = false pushes
/// a Command<T> onto the undo stack. The WRITE accessors are the setters with direct = false. Elements that every
/// document has (the two colours, marks, texts and notes) exist from the constructor on; the others are created by
/// get_<element>(true) when a generator offers the matching capability.
class Main : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUndoStack* undo READ undo CONSTANT)
    Q_PROPERTY(double scale READ scale WRITE set_scale NOTIFY scale_changed)
    Q_PROPERTY(double dpi READ dpi WRITE set_dpi NOTIFY dpi_changed)
    Q_PROPERTY(QObject* generator1D READ generator1D CONSTANT)
    Q_PROPERTY(QObject* generator2D READ generator2D CONSTANT)
    Q_PROPERTY(QObject* mainText READ mainText CONSTANT)
    Q_PROPERTY(QObject* mainTextMultiline READ mainTextMultiline CONSTANT)
    Q_PROPERTY(QObject* addonText READ addonText CONSTANT)
    Q_PROPERTY(QObject* addon READ addon CONSTANT)
    Q_PROPERTY(QObject* lightMarginIndicator READ lightMarginIndicator CONSTANT)
    Q_PROPERTY(QObject* distanceToAddon READ distanceToAddon CONSTANT)
    Q_PROPERTY(QObject* barHeight READ barHeight CONSTANT)
    Q_PROPERTY(QObject* humanReadableText READ humanReadableText CONSTANT)
    Q_PROPERTY(QObject* humanReadableTextFormat READ humanReadableTextFormat CONSTANT)
    Q_PROPERTY(QObject* simpleText READ simpleText CONSTANT)
    Q_PROPERTY(QObject* errorCorrection READ errorCorrection CONSTANT)
    Q_PROPERTY(QObject* adjustSize READ adjustSize CONSTANT)
    Q_PROPERTY(QObject* qr READ qr CONSTANT)
    Q_PROPERTY(QObject* ratio READ ratio CONSTANT)
    Q_PROPERTY(QObject* numberSystem READ numberSystem CONSTANT)
    Q_PROPERTY(QObject* startStopCharacters READ startStopCharacters CONSTANT)
    Q_PROPERTY(QObject* startSymbol READ startSymbol CONSTANT)
    Q_PROPERTY(QObject* stopSymbol READ stopSymbol CONSTANT)
    Q_PROPERTY(QObject* codeSet READ codeSet CONSTANT)
    Q_PROPERTY(QObject* checkDigit READ checkDigit CONSTANT)
    Q_PROPERTY(QObject* fullAscii READ fullAscii CONSTANT)
    Q_PROPERTY(QObject* squareSymbol READ squareSymbol CONSTANT)
    Q_PROPERTY(QObject* borderType READ borderType CONSTANT)
    Q_PROPERTY(QObject* borderWidth READ borderWidth CONSTANT)
    Q_PROPERTY(QObject* dataColumns READ dataColumns CONSTANT)
    Q_PROPERTY(QObject* rowWidth READ rowWidth CONSTANT)
    Q_PROPERTY(QObject* vcard READ vcard CONSTANT)
    Q_PROPERTY(QObject* wifi READ wifi CONSTANT)
    Q_PROPERTY(QObject* epc READ epc CONSTANT)
    Q_PROPERTY(QObject* isbn READ isbn CONSTANT)
    Q_PROPERTY(QObject* gs1 READ gs1 CONSTANT)
    Q_PROPERTY(QObject* colorFront READ colorFront CONSTANT)
    Q_PROPERTY(QObject* colorBack READ colorBack CONSTANT)
    Q_PROPERTY(QObject* marks READ marks CONSTANT)
    Q_PROPERTY(QObject* texts READ texts CONSTANT)
    Q_PROPERTY(QObject* notes READ notes CONSTANT)
    Q_PROPERTY(bool supportsFixing READ supportsFixing WRITE set_supportsFixing NOTIFY supportsFixing_changed)
    Q_PROPERTY(bool needsFixing READ needsFixing WRITE set_needsFixing NOTIFY needsFixing_changed)
    Q_PROPERTY(QString problem READ problem WRITE set_problem NOTIFY problem_changed)
    Q_PROPERTY(QVariantMap textVariables READ textVariables WRITE set_textVariables NOTIFY textVariables_changed)

public:
    /// A document for the generator id `symbology`, with black on white colours, marks, texts and notes.
    explicit Main(const QString& symbology);
    ~Main() override;

    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    const QString& symbology() const { return m_symbology; }

    QUndoStack* undo() { return &m_undo; }
    double scale() const { return m_scale; }
    double dpi() const { return m_dpi; }
    bool supportsFixing() const { return m_supportsFixing; }
    bool needsFixing() const { return m_needsFixing; }
    const QString& problem() const { return m_problem; }
    const QVariantMap& textVariables() const { return m_textVariables; }

    /// Output scale factor, clamped to [0.1, 10].
    void set_scale(double value, bool direct = false);
    /// Dots per inch, clamped to [5, 3000].
    void set_dpi(double value, bool direct = false);
    void set_supportsFixing(bool value, bool direct = false);
    void set_needsFixing(bool value, bool direct = false);
    void set_problem(const QString& value, bool direct = false);
    void set_textVariables(const QVariantMap& value, bool direct = false);

    /// The value stored under `key`; an invalid QVariant when there is none.
    QVariant metadata(const QString& key) const;
    /// Every metadata entry.
    const QVariantMap& metadata() const { return m_metadata; }
    /// Always one undo step that never merges, even when the value is unchanged: writing metadata marks the
    /// document as modified.
    void setMetadata(const QString& key, const QVariant& value);

    /// The saved barcode map: "symbology", "version" 2, "scale", "dpi", one map per existing element, the GS1 rows,
    /// the text blocks and the whole metadata map. Never fails.
    QVariantMap save() const;
    /// Applies a saved map to a document that has just been given its generator's elements and defaults. Never
    /// fails and makes no undo step: values are converted and clamped, absent keys leave defaults (absent GS1 rows
    /// and metadata leave none), a map without "version" (version 1) has its sizes folded by its scale.
    void load(const QVariantMap& map);
    /// Applies a saved map read before, exactly as load(map) applies the map it was read from.
    void load(const SavedBarcode& saved);

    /// Writes a data record into the document according to its kind (contact, Wi-Fi, payment, multi-line text,
    /// ISBN, GS1 or plain text); see DataRecord.h. False when the document has nowhere to put the record, a GS1
    /// string cannot be parsed or a payment amount is no number. Throws the Exception of substituteVariables when
    /// the record's variables would make a text too long (the texts filled before it keep their new values), and
    /// Exception "ISBN data '%1' holds no digit" for ISBN data that is not blank but has no digit.
    bool applyData(const DataRecord& record);

    /// The element, or an empty pointer when it does not exist and `create` is false. With `create` true a missing
    /// element is made with its constructor defaults, bound to this document's undo stack; nothing is emitted.
    std::shared_ptr<Elements::Generator1D> get_generator1D(bool create = false);
    std::shared_ptr<Elements::Generator2D> get_generator2D(bool create = false);
    std::shared_ptr<Elements::StringProperty> get_mainText(bool create = false);
    std::shared_ptr<Elements::StringProperty> get_mainTextMultiline(bool create = false);
    std::shared_ptr<Elements::StringProperty> get_addonText(bool create = false);
    std::shared_ptr<Elements::Addon> get_addon(bool create = false);
    std::shared_ptr<Elements::BoolProperty> get_lightMarginIndicator(bool create = false);
    std::shared_ptr<Elements::DistanceToAddon> get_distanceToAddon(bool create = false);
    std::shared_ptr<Elements::BarHeight> get_barHeight(bool create = false);
    std::shared_ptr<Elements::HumanReadableText> get_humanReadableText(bool create = false);
    std::shared_ptr<Elements::ListProperty> get_humanReadableTextFormat(bool create = false);
    std::shared_ptr<Elements::SimpleText> get_simpleText(bool create = false);
    std::shared_ptr<Elements::ListProperty> get_errorCorrection(bool create = false);
    std::shared_ptr<Elements::ListProperty> get_adjustSize(bool create = false);
    std::shared_ptr<Elements::QR> get_qr(bool create = false);
    std::shared_ptr<Elements::ListProperty> get_ratio(bool create = false);
    std::shared_ptr<Elements::ListProperty> get_numberSystem(bool create = false);
    std::shared_ptr<Elements::BoolProperty> get_startStopCharacters(bool create = false);
    std::shared_ptr<Elements::ListProperty> get_startSymbol(bool create = false);
    std::shared_ptr<Elements::ListProperty> get_stopSymbol(bool create = false);
    std::shared_ptr<Elements::ListProperty> get_codeSet(bool create = false);
    std::shared_ptr<Elements::BoolProperty> get_checkDigit(bool create = false);
    std::shared_ptr<Elements::BoolProperty> get_fullAscii(bool create = false);
    std::shared_ptr<Elements::BoolProperty> get_squareSymbol(bool create = false);
    std::shared_ptr<Elements::ListProperty> get_borderType(bool create = false);
    std::shared_ptr<Elements::BorderWidth> get_borderWidth(bool create = false);
    std::shared_ptr<Elements::ListProperty> get_dataColumns(bool create = false);
    std::shared_ptr<Elements::ListProperty> get_rowWidth(bool create = false);
    std::shared_ptr<Elements::VCard> get_vcard(bool create = false);
    std::shared_ptr<Elements::WiFi> get_wifi(bool create = false);
    std::shared_ptr<Elements::EPC> get_epc(bool create = false);
    std::shared_ptr<Elements::ISBN> get_isbn(bool create = false);
    std::shared_ptr<Elements::GS1> get_gs1(bool create = false);
    std::shared_ptr<Elements::Color> get_colorFront(bool create = false);
    std::shared_ptr<Elements::Color> get_colorBack(bool create = false);
    std::shared_ptr<Elements::Marks> get_marks(bool create = false);
    std::shared_ptr<Elements::TextBlocks> get_texts(bool create = false);
    std::shared_ptr<Elements::Notes> get_notes(bool create = false);

    /// The raw element pointers the QML binds to; null when the element does not exist.
    QObject* generator1D() const;
    QObject* generator2D() const;
    QObject* mainText() const;
    QObject* mainTextMultiline() const;
    QObject* addonText() const;
    QObject* addon() const;
    QObject* lightMarginIndicator() const;
    QObject* distanceToAddon() const;
    QObject* barHeight() const;
    QObject* humanReadableText() const;
    QObject* humanReadableTextFormat() const;
    QObject* simpleText() const;
    QObject* errorCorrection() const;
    QObject* adjustSize() const;
    QObject* qr() const;
    QObject* ratio() const;
    QObject* numberSystem() const;
    QObject* startStopCharacters() const;
    QObject* startSymbol() const;
    QObject* stopSymbol() const;
    QObject* codeSet() const;
    QObject* checkDigit() const;
    QObject* fullAscii() const;
    QObject* squareSymbol() const;
    QObject* borderType() const;
    QObject* borderWidth() const;
    QObject* dataColumns() const;
    QObject* rowWidth() const;
    QObject* vcard() const;
    QObject* wifi() const;
    QObject* epc() const;
    QObject* isbn() const;
    QObject* gs1() const;
    QObject* colorFront() const;
    QObject* colorBack() const;
    QObject* marks() const;
    QObject* texts() const;
    QObject* notes() const;

signals:
    void scale_changed();
    void dpi_changed();
    void supportsFixing_changed();
    void needsFixing_changed();
    void problem_changed();
    void textVariables_changed();

private:
    // Declared first so that it is destroyed last, after every element its commands point into.
    QUndoStack m_undo;
    QString m_symbology;
    QVariantMap m_metadata;
    double m_scale = 1.0;
    double m_dpi = 300.0;
    std::shared_ptr<Elements::Generator1D> m_generator1D;
    std::shared_ptr<Elements::Generator2D> m_generator2D;
    std::shared_ptr<Elements::StringProperty> m_mainText;
    std::shared_ptr<Elements::StringProperty> m_mainTextMultiline;
    std::shared_ptr<Elements::StringProperty> m_addonText;
    std::shared_ptr<Elements::Addon> m_addon;
    std::shared_ptr<Elements::BoolProperty> m_lightMarginIndicator;
    std::shared_ptr<Elements::DistanceToAddon> m_distanceToAddon;
    std::shared_ptr<Elements::BarHeight> m_barHeight;
    std::shared_ptr<Elements::HumanReadableText> m_humanReadableText;
    std::shared_ptr<Elements::ListProperty> m_humanReadableTextFormat;
    std::shared_ptr<Elements::SimpleText> m_simpleText;
    std::shared_ptr<Elements::ListProperty> m_errorCorrection;
    std::shared_ptr<Elements::ListProperty> m_adjustSize;
    std::shared_ptr<Elements::QR> m_qr;
    std::shared_ptr<Elements::ListProperty> m_ratio;
    std::shared_ptr<Elements::ListProperty> m_numberSystem;
    std::shared_ptr<Elements::BoolProperty> m_startStopCharacters;
    std::shared_ptr<Elements::ListProperty> m_startSymbol;
    std::shared_ptr<Elements::ListProperty> m_stopSymbol;
    std::shared_ptr<Elements::ListProperty> m_codeSet;
    std::shared_ptr<Elements::BoolProperty> m_checkDigit;
    std::shared_ptr<Elements::BoolProperty> m_fullAscii;
    std::shared_ptr<Elements::BoolProperty> m_squareSymbol;
    std::shared_ptr<Elements::ListProperty> m_borderType;
    std::shared_ptr<Elements::BorderWidth> m_borderWidth;
    std::shared_ptr<Elements::ListProperty> m_dataColumns;
    std::shared_ptr<Elements::ListProperty> m_rowWidth;
    std::shared_ptr<Elements::VCard> m_vcard;
    std::shared_ptr<Elements::WiFi> m_wifi;
    std::shared_ptr<Elements::EPC> m_epc;
    std::shared_ptr<Elements::ISBN> m_isbn;
    std::shared_ptr<Elements::GS1> m_gs1;
    std::shared_ptr<Elements::Color> m_colorFront;
    std::shared_ptr<Elements::Color> m_colorBack;
    std::shared_ptr<Elements::Marks> m_marks;
    std::shared_ptr<Elements::TextBlocks> m_texts;
    std::shared_ptr<Elements::Notes> m_notes;
    bool m_supportsFixing = false;
    bool m_needsFixing = false;
    QString m_problem;
    QVariantMap m_textVariables;
};

} // namespace Model
