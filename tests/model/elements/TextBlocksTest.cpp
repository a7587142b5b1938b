/*
 * Drives the text block model through its item-model interface and checks each edit twice: in the
 * stored blocks and in the number of steps on a QUndoStack. Every test creates the stack first and
 * hands its address to the model, so the stack outlives the model. Setup edits such as appendText
 * are recorded as well, so tests that count only later steps clear the stack first. Tables hold
 * the removal and write cases, and each case gets a fresh stack and model so that no count carries
 * over.
 */
#include "model/elements/TextBlocks.h"

#include <QUndoStack>
#include <cmath>
#include <gtest/gtest.h>

namespace
{

using Model::Elements::TextBlocks;
using Text = TextBlocks::Text;

// Sets only some fields; the others keep the defaults of Text, so a comparison with this block
// also covers them.
Text sampleBlock()
{
    Text t;
    t.text = "Sample text";
    t.fontFamily = "Arial";
    t.fontStyle = "Regular";
    t.anchor = 1;
    t.alignment = 1;
    return t;
}

TEST(TextBlocks, AppendStartsWithASampleAndStacksCopies)
{
    QUndoStack undo;
    TextBlocks texts(&undo);
    texts.appendText();
    ASSERT_EQ(texts.rowCount(), 1);
    const Text first = texts.texts()[0];
    EXPECT_EQ(first, sampleBlock());
    // Literal numbers are needed here: the comparison above takes these three from the same
    // defaults on both sides and would pass whatever they were.
    EXPECT_EQ(first.fontSize, 12.0);
    EXPECT_EQ(first.leading, 19.0);
    EXPECT_EQ(first.width, 100.0);

    // Moves the first block away from the sample, so that a copy of it can be told from a second
    // fresh sample.
    texts.setData(texts.index(0), 3.0, TextBlocks::OffsetHRole);
    texts.appendText();
    ASSERT_EQ(texts.rowCount(), 2);
    Text expected = texts.texts()[0];
    expected.offsetV += 5.0;
    EXPECT_EQ(texts.texts()[1], expected);
    // Three steps: the first append, the offset write and the second append.
    EXPECT_EQ(undo.count(), 3);

    undo.undo();
    EXPECT_EQ(texts.rowCount(), 1);
    undo.redo();
    EXPECT_EQ(texts.texts()[1], expected);
}

struct RemoveCase
{
    const char* name;
    int index;
    // Serves as the number of removed blocks too: removing index 1 gives 1 step and 3 - 1 = 2
    // rows, while index 3 gives 0 steps and leaves 3 rows.
    int expectedSteps;
};

const RemoveCase removeCases[] = {
    {"first", 0, 1}, {"middle", 1, 1}, {"last", 2, 1}, {"-1", -1, 0}, {"count", 3, 0},
};

TEST(TextBlocks, RemoveAndUndoKeepThePosition)
{
    for (const RemoveCase& c : removeCases)
    {
        SCOPED_TRACE(c.name);
        QUndoStack undo;
        TextBlocks texts(&undo);
        QVector<Text> blocks(3);
        blocks[0].text = "a";
        blocks[1].text = "b";
        blocks[2].text = "c";
        // Loading the blocks this way must not add an undo step, or the counts below would be one
        // too high.
        texts.resetTexts(blocks);

        texts.removeText(c.index);
        EXPECT_EQ(undo.count(), c.expectedSteps);
        EXPECT_EQ(texts.rowCount(), 3 - c.expectedSteps);
        // A refused removal has nothing to undo; the comparison below then shows that the list was
        // left untouched. For the others, the distinct letters reveal a block put back at the
        // wrong position.
        if (undo.canUndo())
        {
            undo.undo();
        }
        EXPECT_EQ(texts.texts(), blocks);
    }
}

struct SetDataCase
{
    const char* name;
    int role;
    QVariant value;
    QVariant expected;
};

// Each role writes its field converted and clamped to the editor's range.
const SetDataCase setDataCases[] = {
    {"text", TextBlocks::TextRole, "Price {price}", "Price {price}"},
    {"offsetH above", TextBlocks::OffsetHRole, 20000.0, 10000.0},
    {"offsetH below", TextBlocks::OffsetHRole, -20000.0, -10000.0},
    {"offsetV above", TextBlocks::OffsetVRole, 10001.0, 10000.0},
    {"font family", TextBlocks::FontFamilyRole, "OCR-B", "OCR-B"},
    {"font style", TextBlocks::FontStyleRole, "Bold Italic", "Bold Italic"},
    {"font size below", TextBlocks::FontSizeRole, 0.5, 1.0},
    {"font size above", TextBlocks::FontSizeRole, 2000.0, 1000.0},
    {"underline", TextBlocks::UnderlineRole, true, true},
    {"anchor above", TextBlocks::AnchorRole, 7, 2},
    {"alignment below", TextBlocks::AlignmentRole, -1, 0},
    {"line mode", TextBlocks::LineModeRole, 2, 2},
    {"leading below", TextBlocks::LeadingRole, 0.0, 1.0},
    {"width below", TextBlocks::WidthRole, 5.0, 10.0},
    {"width above", TextBlocks::WidthRole, 20000.0, 10000.0},
    {"a number given as text", TextBlocks::FontSizeRole, "24", 24.0},
};

TEST(TextBlocks, SetDataClampsAndIsOneStep)
{
    for (const SetDataCase& c : setDataCases)
    {
        SCOPED_TRACE(c.name);
        QUndoStack undo;
        TextBlocks texts(&undo);
        texts.appendText();
        const Text before = texts.texts()[0];
        // Drops the step of the append, so that the count of 1 belongs to the write alone and the
        // undo cannot remove the block.
        undo.clear();

        EXPECT_TRUE(texts.setData(texts.index(0), c.value, c.role));
        // Reads back through the role just written, so 20000.0 written to OffsetHRole must return
        // as 10000.0.
        EXPECT_EQ(texts.data(texts.index(0), c.role), c.expected);
        EXPECT_EQ(undo.count(), 1);
        undo.undo();
        EXPECT_EQ(texts.texts()[0], before);
    }
}

TEST(TextBlocks, RefusedWrites)
{
    QUndoStack undo;
    TextBlocks texts(&undo);
    texts.appendText();
    undo.clear();
    EXPECT_FALSE(texts.setData(texts.index(0), "x", Qt::DisplayRole));
    // WidthRole is 268, the highest role of the model, so this asks for 269, the first number
    // without a field.
    EXPECT_FALSE(texts.setData(texts.index(0), "x", TextBlocks::WidthRole + 1));
    EXPECT_FALSE(texts.setData(texts.index(4), "x", TextBlocks::TextRole));
    EXPECT_FALSE(texts.setFont(1, "OCR-B", "Regular"));
    // NaN compares false with both limits of a range, so clamping cannot be relied on to bring it
    // inside; the write has to be refused.
    EXPECT_FALSE(texts.setData(texts.index(0), std::nan(""), TextBlocks::OffsetHRole));
    EXPECT_FALSE(texts.data(texts.index(0), Qt::DisplayRole).isValid());
    EXPECT_EQ(undo.count(), 0);
}

TEST(TextBlocks, EveryWriteIsAStepOfItsOwn)
{
    QUndoStack undo;
    TextBlocks texts(&undo);
    texts.appendText();
    undo.clear();
    texts.setData(texts.index(0), 12.0, TextBlocks::FontSizeRole);
    texts.setData(texts.index(0), 14.0, TextBlocks::FontSizeRole);
    EXPECT_TRUE(texts.setFont(0, "OCR-B", "Bold"));
    // Two writes to the same role are not merged, and setFont changes family and style in one
    // step: 2 + 1 = 3.
    EXPECT_EQ(undo.count(), 3);
    EXPECT_EQ(texts.texts()[0].fontFamily, "OCR-B");
    EXPECT_EQ(texts.texts()[0].fontStyle, "Bold");
    undo.undo();
    EXPECT_EQ(texts.texts()[0].fontFamily, "Arial");
}

TEST(TextBlocks, RoleNames)
{
    QUndoStack undo;
    const TextBlocks texts(&undo);
    // Qt::UserRole is 256, so the roles start one above it. The whole hash is compared, which
    // means that an additional name, a missing one or a shifted number fails.
    const QHash<int, QByteArray> expected{
        {257, "text"},      {258, "offsetH"},  {259, "offsetV"},   {260, "fontFamily"},
        {261, "fontStyle"}, {262, "fontSize"}, {263, "underline"}, {264, "anchor"},
        {265, "alignment"}, {266, "lineMode"}, {267, "leading"},   {268, "width"},
    };
    EXPECT_EQ(texts.roleNames(), expected);
}

} // namespace
