/*
 * Implements an editable list of text blocks as a Qt model whose edits are undo commands. Views
 * reach single fields by role through the ROLE_FIELDS table; an edit prepares a whole block and
 * pushes a command, and the push runs redo, which changes m_texts and notifies the views through
 * insertBlock, eraseBlock or writeBlock. Commands address blocks by row, so they rely on being
 * undone and redone in stack order. Loading bypasses all this and appends to m_texts silently, so
 * it belongs before a view shows the list.
 */
#include "model/elements/TextBlocks.h"

#include "model/CommandId.h"
#include "model/SavedFields.h"
#include "model/Setters.h"

#include <QFontDatabase>
#include <QUndoCommand>
#include <QUndoStack>
#include <array>
#include <cmath>

namespace Model::Elements
{

namespace
{

using Text = TextBlocks::Text;

// The ranges the editor accepts for a block; lengths in millimetres, sizes and leading in points, the three
// enumerations 0 to 2.
constexpr Limits<double> OFFSET{-10000.0, 10000.0};
constexpr Limits<double> FONT_SIZE{1.0, 1000.0};
constexpr Limits<double> LEADING{1.0, 1000.0};
constexpr Limits<double> WIDTH{10.0, 10000.0};
constexpr Limits<int> CHOICE{0, 2};

// A block appended after another sits this many millimetres higher.
constexpr double APPEND_STEP = 5.0;

// One row per role, in role order: its name, whether it holds a number, how a value is read from the block and how
// a value is written into it (converted and clamped).
struct RoleField
{
    const char* name;
    // Makes setData refuse NaN for this role. The flag underline is not marked, as it is read with
    // toBool.
    bool number;
    // Plain function pointers, so the lambdas in the table must not capture anything.
    QVariant (*get)(const Text&);
    void (*set)(Text&, const QVariant&);
};

// Row i serves role TextRole + i, so the rows must keep the order of the Role enum: fontSize is
// row 5 and FontSizeRole is TextRole + 5. A new role needs its row at the same position and a
// larger array size. The flags bold and italic have no row and cannot be edited through a role.
constexpr std::array<RoleField, 12> ROLE_FIELDS{{
    {"text", false, [](const Text& t) { return QVariant(t.text); },
     [](Text& t, const QVariant& v) { t.text = v.toString(); }},
    {"offsetH", true, [](const Text& t) { return QVariant(t.offsetH); },
     [](Text& t, const QVariant& v) { t.offsetH = clampUpperFirst(v.toDouble(), OFFSET); }},
    {"offsetV", true, [](const Text& t) { return QVariant(t.offsetV); },
     [](Text& t, const QVariant& v) { t.offsetV = clampUpperFirst(v.toDouble(), OFFSET); }},
    {"fontFamily", false, [](const Text& t) { return QVariant(t.fontFamily); },
     [](Text& t, const QVariant& v) { t.fontFamily = v.toString(); }},
    {"fontStyle", false, [](const Text& t) { return QVariant(t.fontStyle); },
     [](Text& t, const QVariant& v) { t.fontStyle = v.toString(); }},
    // 5
    {"fontSize", true, [](const Text& t) { return QVariant(t.fontSize); },
     [](Text& t, const QVariant& v) { t.fontSize = clampUpperFirst(v.toDouble(), FONT_SIZE); }},
    {"underline", false, [](const Text& t) { return QVariant(t.underline); },
     [](Text& t, const QVariant& v) { t.underline = v.toBool(); }},
    {"anchor", true, [](const Text& t) { return QVariant(t.anchor); },
     [](Text& t, const QVariant& v) { t.anchor = clampUpperFirst(v.toInt(), CHOICE); }},
    {"alignment", true, [](const Text& t) { return QVariant(t.alignment); },
     [](Text& t, const QVariant& v) { t.alignment = clampUpperFirst(v.toInt(), CHOICE); }},
    {"lineMode", true, [](const Text& t) { return QVariant(t.lineMode); },
     [](Text& t, const QVariant& v) { t.lineMode = clampUpperFirst(v.toInt(), CHOICE); }},
    // 10
    {"leading", true, [](const Text& t) { return QVariant(t.leading); },
     [](Text& t, const QVariant& v) { t.leading = clampUpperFirst(v.toDouble(), LEADING); }},
    {"width", true, [](const Text& t) { return QVariant(t.width); },
     [](Text& t, const QVariant& v) { t.width = clampUpperFirst(v.toDouble(), WIDTH); }},
}};

const RoleField* roleField(int role)
{
    // Roles below TextRole give a negative index: Qt::DisplayRole is 0 and TextRole 257, so i is
    // -257 and the caller gets nullptr.
    const int i = role - TextBlocks::TextRole;
    if (i < 0 || i >= static_cast<int>(ROLE_FIELDS.size()))
    {
        return nullptr;
    }
    return &ROLE_FIELDS[static_cast<size_t>(i)];
}

// The commands of this list never merge: each one is a step of its own.
class TextsCommand : public QUndoCommand
{
public:
    explicit TextsCommand(const QString& text) { setText(text); }
    int id() const override { return static_cast<int>(CommandId::NoMerge); }
};

// The keys of a block in saved barcode files.
const QString TEXT_KEY = QStringLiteral("text");
// These strings are built during static initialisation, so save and load must not be called from
// the initialiser of a static object in another source file.
const QString OFFSET_H_KEY = QStringLiteral("offset-h");
const QString OFFSET_V_KEY = QStringLiteral("offset-v");
const QString FONT_FAMILY_KEY = QStringLiteral("font-family");
const QString FONT_STYLE_KEY = QStringLiteral("font-style");
const QString FONT_SIZE_KEY = QStringLiteral("font-size");
const QString UNDERLINE_KEY = QStringLiteral("underline");
const QString ANCHOR_KEY = QStringLiteral("anchor");
const QString ALIGNMENT_KEY = QStringLiteral("alignment");
const QString WIDTH_KEY = QStringLiteral("width");
const QString LINE_MODE_KEY = QStringLiteral("line-mode");
const QString LEADING_KEY = QStringLiteral("leading");
const QString BOLD_KEY = QStringLiteral("bold");
const QString ITALIC_KEY = QStringLiteral("italic");

// Defaults of a saved block whose key is absent; they differ from a new block's (leading follows the size).
constexpr double SAVED_FONT_SIZE = 12.0;
constexpr double SAVED_WIDTH = 50.0;

// Old files kept only bold and italic flags: the style is the family's last style name that carries every
// requested word, or its first style name when no flag is set.
QString styleFromFlags(const QString& family, bool bold, bool italic)
{
    const QStringList styles = QFontDatabase().styles(family);
    // An unknown family has no styles; value(0) then gives an empty string instead of failing, and
    // that is the result.
    QString style = styles.value(0);
    if (!bold && !italic)
    {
        return style;
    }
    // The loop runs to the end so that a later match replaces an earlier one. With only bold set
    // and the styles Regular, Bold, Bold Italic, the result is Bold Italic, since that name
    // contains the word too. Without a match the first style stays.
    for (const QString& name : styles)
    {
        const bool hasBold = !bold || name.contains(QLatin1String("bold"), Qt::CaseInsensitive);
        const bool hasItalic = !italic || name.contains(QLatin1String("italic"), Qt::CaseInsensitive);
        if (hasBold && hasItalic)
        {
            style = name;
        }
    }
    return style;
}

// A number of a saved block, or `fallback` when the key is absent or its value is not a number (NaN).
double savedNumber(const QVariantMap& map, const QString& key, double fallback)
{
    // The fallback given to value() covers only an absent key. A text that cannot be read as a
    // number converts to 0, not to the fallback, and is then clamped by the caller.
    const double value = map.value(key, fallback).toDouble();
    return std::isnan(value) ? fallback : value;
}

Text blockFromMap(const QVariantMap& map)
{
    Text block;
    block.text = map.value(TEXT_KEY).toString();
    block.offsetH = clampUpperFirst(savedNumber(map, OFFSET_H_KEY, 0.0), OFFSET);
    block.offsetV = clampUpperFirst(savedNumber(map, OFFSET_V_KEY, 0.0), OFFSET);
    block.fontFamily = map.value(FONT_FAMILY_KEY).toString();
    // Must be read before the leading, which falls back to this clamped size: a saved size of 2000
    // without a leading gives 1000 for both.
    block.fontSize = clampUpperFirst(savedNumber(map, FONT_SIZE_KEY, SAVED_FONT_SIZE), FONT_SIZE);
    block.underline = map.value(UNDERLINE_KEY, false).toBool();
    block.anchor = clampUpperFirst(variantToInt(map.value(ANCHOR_KEY, 0)), CHOICE);
    block.alignment = clampUpperFirst(variantToInt(map.value(ALIGNMENT_KEY, 0)), CHOICE);
    block.width = clampUpperFirst(savedNumber(map, WIDTH_KEY, SAVED_WIDTH), WIDTH);
    block.lineMode = clampUpperFirst(variantToInt(map.value(LINE_MODE_KEY, 0)), CHOICE);
    block.leading = clampUpperFirst(savedNumber(map, LEADING_KEY, block.fontSize), LEADING);
    block.bold = map.value(BOLD_KEY, false).toBool();
    block.italic = map.value(ITALIC_KEY, false).toBool();
    // Tests for the key, not for an empty value, so a style saved as empty stays empty. The lookup
    // needs the family and both flags read above, and its result depends on the fonts installed on
    // this machine.
    block.fontStyle = map.contains(FONT_STYLE_KEY) ? map.value(FONT_STYLE_KEY).toString()
                                                   : styleFromFlags(block.fontFamily, block.bold, block.italic);
    return block;
}

QVariantMap blockToMap(const Text& block)
{
    // The keys must match those blockFromMap reads; a key changed on one side only would silently
    // load as its default.
    QVariantMap map{
        {TEXT_KEY, block.text},
        {OFFSET_H_KEY, block.offsetH},
        {OFFSET_V_KEY, block.offsetV},
        {FONT_FAMILY_KEY, block.fontFamily},
        {FONT_STYLE_KEY, block.fontStyle},
        {FONT_SIZE_KEY, block.fontSize},
        {UNDERLINE_KEY, block.underline},
        {ANCHOR_KEY, block.anchor},
        {ALIGNMENT_KEY, block.alignment},
        {WIDTH_KEY, block.width},
        {LINE_MODE_KEY, block.lineMode},
        {LEADING_KEY, block.leading},
    };
    // Leaving out a false flag loses nothing, because blockFromMap reads an absent one as false.
    if (block.bold)
    {
        map.insert(BOLD_KEY, true);
    }
    if (block.italic)
    {
        map.insert(ITALIC_KEY, true);
    }
    return map;
}

} // namespace

bool TextBlocks::Text::operator==(const Text& o) const
{
    // Doubles are compared exactly, without a tolerance. A field added to Text must be added here
    // too, or blocks that differ only in it count as equal.
    return text == o.text && offsetH == o.offsetH && offsetV == o.offsetV && fontFamily == o.fontFamily &&
           fontStyle == o.fontStyle && fontSize == o.fontSize && underline == o.underline && anchor == o.anchor &&
           alignment == o.alignment && lineMode == o.lineMode && leading == o.leading && width == o.width &&
           bold == o.bold && italic == o.italic;
}

// Has the name and signature GoogleTest looks for when it prints a value in a failed assertion; it
// is found there because it shares the namespace of TextBlocks.
void PrintTo(const TextBlocks::Text& block, std::ostream* os)
{
    *os << "Text{\"" << block.text.toStdString() << "\" at (" << block.offsetH << ", " << block.offsetV << ") "
        << block.fontFamily.toStdString() << " " << block.fontStyle.toStdString() << " " << block.fontSize
        << "pt underline " << block.underline << " anchor " << block.anchor << " alignment " << block.alignment
        << " lineMode " << block.lineMode << " leading " << block.leading << " width " << block.width << " bold "
        << block.bold << " italic " << block.italic << "}";
}

TextBlocks::TextBlocks(QUndoStack* undo) : m_undo(undo)
{
}

int TextBlocks::rowCount(const QModelIndex&) const
{
    return m_texts.size();
}

QVariant TextBlocks::data(const QModelIndex& index, int role) const
{
    const RoleField* field = roleField(role);
    // An invalid index has row -1, so isRow turns it away as well.
    if (field == nullptr || !isRow(index.row()))
    {
        return QVariant();
    }
    return field->get(m_texts[index.row()]);
}

bool TextBlocks::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const RoleField* field = roleField(role);
    if (field == nullptr || !isRow(index.row()))
    {
        return false;
    }
    // An emptied number field in the editor arrives as NaN; it is not a value any block can hold.
    if (field->number && std::isnan(value.toDouble()))
    {
        return false;
    }
    // The change is made on a copy. The stored block must stay as it is until the command runs,
    // because updateItem takes the undo value from it.
    Text block = m_texts[index.row()];
    field->set(block, value);
    updateItem(index.row(), block);
    return true;
}

QHash<int, QByteArray> TextBlocks::roleNames() const
{
    QHash<int, QByteArray> names;
    for (size_t i = 0; i < ROLE_FIELDS.size(); ++i)
    {
        // The names come from the same rows that data and setData use, so a name cannot drift from
        // the field it stands for.
        names.insert(TextRole + static_cast<int>(i), ROLE_FIELDS[i].name);
    }
    return names;
}

void TextBlocks::appendText()
{
    // Fields not set below keep the defaults of the struct, so the first block sits at offset 0, 0
    // with size 12 and leading 19. A later one copies every field of the last block, including
    // bold and italic.
    Text block;
    if (m_texts.isEmpty())
    {
        block.text = QStringLiteral("Sample text");
        block.fontFamily = QStringLiteral("Arial");
        block.fontStyle = QStringLiteral("Regular");
        block.anchor = 1;
        block.alignment = 1;
    }
    else
    {
        block = m_texts.last();
        block.offsetV += APPEND_STEP;
    }

    // Being local to a member function, the class may call the private row methods of the list. It
    // keeps a raw pointer, so the list must exist whenever the stack undoes or redoes the step.
    class Command : public TextsCommand
    {
    public:
        Command(TextBlocks* list, const Text& block)
            : TextsCommand(QStringLiteral("Add text")), m_list(list), m_block(block)
        {
        }
        // The last row is the block that redo added, because every later step has been undone by
        // then.
        void undo() override { m_list->eraseBlock(m_list->m_texts.size() - 1); }
        void redo() override { m_list->insertBlock(m_list->m_texts.size(), m_block); }

    private:
        TextBlocks* m_list;
        Text m_block;
    };

    // The stack takes ownership and calls redo at once, so the block must not be inserted here as
    // well.
    m_undo->push(new Command(this, block));
}

void TextBlocks::removeText(int idx)
{
    if (!isRow(idx))
    {
        return;
    }

    class Command : public TextsCommand
    {
    public:
        Command(TextBlocks* list, int row, const Text& removed)
            : TextsCommand(QStringLiteral("Remove text")), m_list(list), m_row(row), m_removed(removed)
        {
        }
        // The kept copy is the whole block, so undo also brings back the fields that have no role.
        void undo() override { m_list->insertBlock(m_row, m_removed); }
        void redo() override { m_list->eraseBlock(m_row); }

    private:
        TextBlocks* m_list;
        int m_row;
        Text m_removed;
    };

    // The command copies the block while it is still in the list; only then does the push run redo
    // and erase it.
    m_undo->push(new Command(this, idx, m_texts[idx]));
}

bool TextBlocks::setFont(int index, QString family, QString style)
{
    if (!isRow(index))
    {
        return false;
    }
    // Family and style change in one copy, so a single undo restores both. Two setData calls would
    // make two steps. Neither name is checked against the installed fonts.
    Text block = m_texts[index];
    block.fontFamily = family;
    block.fontStyle = style;
    updateItem(index, block);
    return true;
}

void TextBlocks::updateItem(int row, const Text& block)
{
    // Checked here again because the method is public and can be called without the checks of
    // setData and setFont. The values are not clamped; that is up to the caller.
    if (!isRow(row))
    {
        return;
    }

    class Command : public TextsCommand
    {
    public:
        // Storing the old and the new block whole lets one command serve every kind of field
        // change.
        Command(TextBlocks* list, int row, const Text& oldBlock, const Text& newBlock)
            : TextsCommand(QStringLiteral("Change text")), m_list(list), m_row(row), m_oldBlock(oldBlock),
              m_newBlock(newBlock)
        {
        }
        void undo() override { m_list->writeBlock(m_row, m_oldBlock); }
        void redo() override { m_list->writeBlock(m_row, m_newBlock); }

    private:
        TextBlocks* m_list;
        int m_row;
        Text m_oldBlock;
        Text m_newBlock;
    };

    m_undo->push(new Command(this, row, m_texts[row], block));
}

void TextBlocks::resetTexts(const QVector<Text>& texts)
{
    // Begin and end must enclose the swap so that views drop their old rows. The undo stack is not
    // touched: commands already on it still address rows of the former list.
    beginResetModel();
    m_texts = texts;
    endResetModel();
}

QVariantList TextBlocks::save() const
{
    QVariantList list;
    for (const Text& block : m_texts)
    {
        list.append(blockToMap(block));
    }
    return list;
}

void TextBlocks::load(const QVariantList& list)
{
    // Blocks are added after those already present; nothing is cleared, so loading the same list
    // twice doubles the blocks.
    for (const QVariant& entry : list)
    {
        if (entry.type() == QVariant::Map)
        {
            appendLoaded(blockFromMap(entry.toMap()));
        }
    }
}

void TextBlocks::appendLoaded(const Text& block)
{
    m_texts.append(block);
}

void TextBlocks::scaleLoaded(double factor)
{
    // Applies to every block in the list, so call it once, after the import has appended them all;
    // a second call multiplies again. Leading and width stay: with factor 2 a block of size 12 and
    // leading 19 becomes size 24 with leading 19.
    for (Text& block : m_texts)
    {
        block.offsetH *= factor;
        block.offsetV *= factor;
        block.fontSize *= factor;
    }
}

void TextBlocks::insertBlock(int row, const Text& block)
{
    // Qt requires the announcement before the list changes and the end call after it. A row equal
    // to the size appends.
    beginInsertRows(QModelIndex(), row, row);
    m_texts.insert(row, block);
    endInsertRows();
}

void TextBlocks::eraseBlock(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    m_texts.remove(row);
    endRemoveRows();
}

void TextBlocks::writeBlock(int row, const Text& block)
{
    m_texts[row] = block;
    // The empty role list tells views that any role may have changed, which fits since the whole
    // block was replaced.
    emit dataChanged(index(row), index(row), {});
}

} // namespace Model::Elements
