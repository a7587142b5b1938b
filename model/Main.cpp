/*
 * Holds one barcode document: a few plain values, a metadata map and a set of optional elements,
 * tied together by one undo stack. The elements sit in shared pointers that stay empty until a
 * getter is called with create set, so an empty pointer tells callers that the document has no
 * such element. Plain values change through applyValue, which gets the stack, the field, the new
 * value and a lambda that emits the signal; metadata has a command class of its own. An element
 * can be reached in two ways, as a shared pointer from its get_ method or as a plain QObject
 * pointer from a const accessor.
 */
#include "model/Main.h"

#include "model/CommandId.h"
#include "model/Setters.h"
#include "model/elements/Addon.h"
#include "model/elements/BarHeight.h"
#include "model/elements/BoolProperty.h"
#include "model/elements/BorderWidth.h"
#include "model/elements/Color.h"
#include "model/elements/DistanceToAddon.h"
#include "model/elements/EPC.h"
#include "model/elements/GS1.h"
#include "model/elements/Generator1D.h"
#include "model/elements/Generator2D.h"
#include "model/elements/HumanReadableText.h"
#include "model/elements/ISBN.h"
#include "model/elements/ListProperty.h"
#include "model/elements/Marks.h"
#include "model/elements/Notes.h"
#include "model/elements/QR.h"
#include "model/elements/SimpleText.h"
#include "model/elements/StringProperty.h"
#include "model/elements/TextBlocks.h"
#include "model/elements/VCard.h"
#include "model/elements/WiFi.h"

#include <QColor>
#include <QUndoCommand>

namespace Model
{

namespace
{

// Output scale factor and resolution (dots per inch) as the editor and the command line accept them.
constexpr Limits<double> SCALE{0.1, 10.0};
// The lower end is above zero, which the conversion from printer dots in LegacyBarcode.cpp counts
// on when it divides by the resolution.
constexpr Limits<double> DPI{5.0, 3000.0};

// Takes the member by reference, so that a new element is stored in the document and later calls
// give the same object. The result is a further owner of that object, not a copy. Without create,
// an empty member gives a null pointer, which callers have to test for. Creating an element emits
// no signal and pushes no undo step here. The element receives the address of the document's
// stack, which is good for as long as the document lives.
template <typename E> std::shared_ptr<E> getOrCreate(std::shared_ptr<E>& element, bool create, QUndoStack* undo)
{
    // An element that exists is returned whatever create says, so asking again with create set
    // resets nothing.
    if (!element && create)
    {
        element = std::make_shared<E>(undo);
    }
    return element;
}

} // namespace

// The five elements made here exist whatever the symbology is, and LegacyBarcode::setup relies on
// that for colours, marks and text blocks. The others appear when a caller passes create.
Main::Main(const QString& symbology) : m_symbology(symbology)
{
    auto front = get_colorFront(true);
    // Opaque black from the K component alone. The back colour below has no ink and full alpha,
    // which is opaque white; setupColors falls back to the same two colours.
    front->setAsCmyk(QColor::fromCmykF(0.0, 0.0, 0.0, 1.0, 1.0));
    // Set with direct, so that a new document does not begin with a step to undo.
    front->set_supportsTransparency(false, true);

    auto back = get_colorBack(true);
    back->setAsCmyk(QColor::fromCmykF(0.0, 0.0, 0.0, 0.0, 1.0));
    back->set_supportsTransparency(true, true);

    get_marks(true);
    get_texts(true);
    get_notes(true);
}

Main::~Main() = default;

// Clamping comes before applyValue, so the value handed on is already within the limits: 25
// becomes 10.0 and 0 becomes 0.1. The direct flag chooses between plain assignment and a command
// on the undo stack, which carries the given text.
void Main::set_scale(double value, bool direct)
{
    applyValue<double>(&m_undo, m_scale, clampUpperFirst(value, SCALE), direct, QStringLiteral("Change scale"),
                       [this] { emit scale_changed(); });
}

void Main::set_dpi(double value, bool direct)
{
    // A resolution of 0, which is what an unreadable legacy text reads as, becomes 5.0 here.
    applyValue<double>(&m_undo, m_dpi, clampUpperFirst(value, DPI), direct, QStringLiteral("Change resolution"),
                       [this] { emit dpi_changed(); });
}

// There is no range to keep, so the value is passed on as it is; the same holds for the three
// setters that follow.
void Main::set_supportsFixing(bool value, bool direct)
{
    applyValue<bool>(&m_undo, m_supportsFixing, value, direct, QStringLiteral("Change fixing support"),
                     [this] { emit supportsFixing_changed(); });
}

void Main::set_needsFixing(bool value, bool direct)
{
    applyValue<bool>(&m_undo, m_needsFixing, value, direct, QStringLiteral("Change fixing state"),
                     [this] { emit needsFixing_changed(); });
}

void Main::set_problem(const QString& value, bool direct)
{
    applyValue<QString>(&m_undo, m_problem, value, direct, QStringLiteral("Change problem"),
                        [this] { emit problem_changed(); });
}

// The map is replaced as a whole. To change one variable, a caller has to pass the full map with
// that entry altered, or the other entries are gone.
void Main::set_textVariables(const QVariantMap& value, bool direct)
{
    applyValue<QVariantMap>(&m_undo, m_textVariables, value, direct, QStringLiteral("Change text variables"),
                            [this] { emit textVariables_changed(); });
}

// An unknown key gives an invalid QVariant and is not added to the map. setMetadata uses this to
// record that a key had no value before.
QVariant Main::metadata(const QString& key) const
{
    return m_metadata.value(key);
}

// Unlike the setters above, this has no direct mode, emits no signal and does not compare with the
// old value, so writing an equal value adds an undo step too.
void Main::setMetadata(const QString& key, const QVariant& value)
{
    // As a local class of a member function, the command may reach the private metadata map.
    class Command : public QUndoCommand
    {
    public:
        Command(Main* document, const QString& key, const QVariant& oldValue, const QVariant& newValue)
            : m_document(document), m_key(key), m_oldValue(oldValue), m_newValue(newValue)
        {
            setText(QStringLiteral("Change %1").arg(key));
        }
        // Undoing the first write of a key leaves the key with an invalid value rather than removing it.
        void undo() override { m_document->m_metadata.insert(m_key, m_oldValue); }
        // Also performs the first write, since QUndoStack::push calls redo at once.
        void redo() override { m_document->m_metadata.insert(m_key, m_newValue); }
        // Successive writes stay separate steps; mergeWith is not overridden either, and its
        // default refuses to merge.
        int id() const override { return static_cast<int>(CommandId::NoMerge); }

    private:
        // A plain pointer is enough, because the command lives in the stack of this same document.
        Main* m_document;
        QString m_key;
        QVariant m_oldValue;
        QVariant m_newValue;
    };

    // The old value is read while the arguments are built, before push runs redo and overwrites
    // it. Writing 1 and then 2 under a new key records "invalid to 1" and "1 to 2", so two undos
    // lead to 1 and then to an invalid value. The stack owns the command from here on.
    m_undo.push(new Command(this, key, metadata(key), value));
}

// The getters from here on differ in the member and its type alone. Code that reads or loads
// values passes false and treats null as "not in this document"; passing true adds the element for
// good, as nothing here removes it.
std::shared_ptr<Elements::Generator1D> Main::get_generator1D(bool create)
{
    return getOrCreate(m_generator1D, create, &m_undo);
}

std::shared_ptr<Elements::Generator2D> Main::get_generator2D(bool create)
{
    return getOrCreate(m_generator2D, create, &m_undo);
}

std::shared_ptr<Elements::StringProperty> Main::get_mainText(bool create)
{
    return getOrCreate(m_mainText, create, &m_undo);
}

// A separate object from the one get_mainText gives, and nothing here keeps the two texts alike.
// The legacy loader writes its text to both if they exist.
std::shared_ptr<Elements::StringProperty> Main::get_mainTextMultiline(bool create)
{
    return getOrCreate(m_mainTextMultiline, create, &m_undo);
}

std::shared_ptr<Elements::StringProperty> Main::get_addonText(bool create)
{
    return getOrCreate(m_addonText, create, &m_undo);
}

std::shared_ptr<Elements::Addon> Main::get_addon(bool create)
{
    return getOrCreate(m_addon, create, &m_undo);
}

// The tables in LegacyBarcode.cpp store the address of this getter and of several others that
// return a BoolProperty or a ListProperty. Their return type and single bool parameter have to
// match the pointer types there, or the tables no longer compile.
std::shared_ptr<Elements::BoolProperty> Main::get_lightMarginIndicator(bool create)
{
    return getOrCreate(m_lightMarginIndicator, create, &m_undo);
}

std::shared_ptr<Elements::DistanceToAddon> Main::get_distanceToAddon(bool create)
{
    return getOrCreate(m_distanceToAddon, create, &m_undo);
}

std::shared_ptr<Elements::BarHeight> Main::get_barHeight(bool create)
{
    return getOrCreate(m_barHeight, create, &m_undo);
}

std::shared_ptr<Elements::HumanReadableText> Main::get_humanReadableText(bool create)
{
    return getOrCreate(m_humanReadableText, create, &m_undo);
}

std::shared_ptr<Elements::ListProperty> Main::get_humanReadableTextFormat(bool create)
{
    return getOrCreate(m_humanReadableTextFormat, create, &m_undo);
}

std::shared_ptr<Elements::SimpleText> Main::get_simpleText(bool create)
{
    return getOrCreate(m_simpleText, create, &m_undo);
}

std::shared_ptr<Elements::ListProperty> Main::get_errorCorrection(bool create)
{
    return getOrCreate(m_errorCorrection, create, &m_undo);
}

std::shared_ptr<Elements::ListProperty> Main::get_adjustSize(bool create)
{
    return getOrCreate(m_adjustSize, create, &m_undo);
}

std::shared_ptr<Elements::QR> Main::get_qr(bool create)
{
    return getOrCreate(m_qr, create, &m_undo);
}

std::shared_ptr<Elements::ListProperty> Main::get_ratio(bool create)
{
    return getOrCreate(m_ratio, create, &m_undo);
}

std::shared_ptr<Elements::ListProperty> Main::get_numberSystem(bool create)
{
    return getOrCreate(m_numberSystem, create, &m_undo);
}

std::shared_ptr<Elements::BoolProperty> Main::get_startStopCharacters(bool create)
{
    return getOrCreate(m_startStopCharacters, create, &m_undo);
}

std::shared_ptr<Elements::ListProperty> Main::get_startSymbol(bool create)
{
    return getOrCreate(m_startSymbol, create, &m_undo);
}

std::shared_ptr<Elements::ListProperty> Main::get_stopSymbol(bool create)
{
    return getOrCreate(m_stopSymbol, create, &m_undo);
}

std::shared_ptr<Elements::ListProperty> Main::get_codeSet(bool create)
{
    return getOrCreate(m_codeSet, create, &m_undo);
}

std::shared_ptr<Elements::BoolProperty> Main::get_checkDigit(bool create)
{
    return getOrCreate(m_checkDigit, create, &m_undo);
}

std::shared_ptr<Elements::BoolProperty> Main::get_fullAscii(bool create)
{
    return getOrCreate(m_fullAscii, create, &m_undo);
}

std::shared_ptr<Elements::BoolProperty> Main::get_squareSymbol(bool create)
{
    return getOrCreate(m_squareSymbol, create, &m_undo);
}

std::shared_ptr<Elements::ListProperty> Main::get_borderType(bool create)
{
    return getOrCreate(m_borderType, create, &m_undo);
}

// Not the border width inside the marks element: the legacy key "border" goes to the marks and
// leaves this element alone.
std::shared_ptr<Elements::BorderWidth> Main::get_borderWidth(bool create)
{
    return getOrCreate(m_borderWidth, create, &m_undo);
}

std::shared_ptr<Elements::ListProperty> Main::get_dataColumns(bool create)
{
    return getOrCreate(m_dataColumns, create, &m_undo);
}

std::shared_ptr<Elements::ListProperty> Main::get_rowWidth(bool create)
{
    return getOrCreate(m_rowWidth, create, &m_undo);
}

std::shared_ptr<Elements::VCard> Main::get_vcard(bool create)
{
    return getOrCreate(m_vcard, create, &m_undo);
}

std::shared_ptr<Elements::WiFi> Main::get_wifi(bool create)
{
    return getOrCreate(m_wifi, create, &m_undo);
}

std::shared_ptr<Elements::EPC> Main::get_epc(bool create)
{
    return getOrCreate(m_epc, create, &m_undo);
}

std::shared_ptr<Elements::ISBN> Main::get_isbn(bool create)
{
    return getOrCreate(m_isbn, create, &m_undo);
}

std::shared_ptr<Elements::GS1> Main::get_gs1(bool create)
{
    return getOrCreate(m_gs1, create, &m_undo);
}

// The constructor has already filled this member, as well as those for the back colour, marks,
// texts and notes, so for them create makes no difference afterwards.
std::shared_ptr<Elements::Color> Main::get_colorFront(bool create)
{
    return getOrCreate(m_colorFront, create, &m_undo);
}

std::shared_ptr<Elements::Color> Main::get_colorBack(bool create)
{
    return getOrCreate(m_colorBack, create, &m_undo);
}

std::shared_ptr<Elements::Marks> Main::get_marks(bool create)
{
    return getOrCreate(m_marks, create, &m_undo);
}

std::shared_ptr<Elements::TextBlocks> Main::get_texts(bool create)
{
    return getOrCreate(m_texts, create, &m_undo);
}

std::shared_ptr<Elements::Notes> Main::get_notes(bool create)
{
    return getOrCreate(m_notes, create, &m_undo);
}

// The accessors from here on are const and never create: they give null while the element is
// missing. The pointer owns nothing and is good while some shared pointer keeps the element alive.
// The conversion to QObject needs the full class of the element, so a forward declaration in place
// of its header would not do.
QObject* Main::generator1D() const
{
    return m_generator1D.get();
}

QObject* Main::generator2D() const
{
    return m_generator2D.get();
}

QObject* Main::mainText() const
{
    return m_mainText.get();
}

QObject* Main::mainTextMultiline() const
{
    return m_mainTextMultiline.get();
}

QObject* Main::addonText() const
{
    return m_addonText.get();
}

QObject* Main::addon() const
{
    return m_addon.get();
}

QObject* Main::lightMarginIndicator() const
{
    return m_lightMarginIndicator.get();
}

QObject* Main::distanceToAddon() const
{
    return m_distanceToAddon.get();
}

QObject* Main::barHeight() const
{
    return m_barHeight.get();
}

QObject* Main::humanReadableText() const
{
    return m_humanReadableText.get();
}

QObject* Main::humanReadableTextFormat() const
{
    return m_humanReadableTextFormat.get();
}

QObject* Main::simpleText() const
{
    return m_simpleText.get();
}

QObject* Main::errorCorrection() const
{
    return m_errorCorrection.get();
}

QObject* Main::adjustSize() const
{
    return m_adjustSize.get();
}

QObject* Main::qr() const
{
    return m_qr.get();
}

QObject* Main::ratio() const
{
    return m_ratio.get();
}

QObject* Main::numberSystem() const
{
    return m_numberSystem.get();
}

QObject* Main::startStopCharacters() const
{
    return m_startStopCharacters.get();
}

QObject* Main::startSymbol() const
{
    return m_startSymbol.get();
}

QObject* Main::stopSymbol() const
{
    return m_stopSymbol.get();
}

QObject* Main::codeSet() const
{
    return m_codeSet.get();
}

QObject* Main::checkDigit() const
{
    return m_checkDigit.get();
}

QObject* Main::fullAscii() const
{
    return m_fullAscii.get();
}

QObject* Main::squareSymbol() const
{
    return m_squareSymbol.get();
}

QObject* Main::borderType() const
{
    return m_borderType.get();
}

QObject* Main::borderWidth() const
{
    return m_borderWidth.get();
}

QObject* Main::dataColumns() const
{
    return m_dataColumns.get();
}

QObject* Main::rowWidth() const
{
    return m_rowWidth.get();
}

QObject* Main::vcard() const
{
    return m_vcard.get();
}

QObject* Main::wifi() const
{
    return m_wifi.get();
}

QObject* Main::epc() const
{
    return m_epc.get();
}

QObject* Main::isbn() const
{
    return m_isbn.get();
}

QObject* Main::gs1() const
{
    return m_gs1.get();
}

// This and the four accessors below read members that the constructor filled, so they need no
// earlier call with create to give an object.
QObject* Main::colorFront() const
{
    return m_colorFront.get();
}

QObject* Main::colorBack() const
{
    return m_colorBack.get();
}

QObject* Main::marks() const
{
    return m_marks.get();
}

QObject* Main::texts() const
{
    return m_texts.get();
}

QObject* Main::notes() const
{
    return m_notes.get();
}

} // namespace Model
