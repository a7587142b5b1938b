/*
 * Tests option lists paired with a selected index that has to stay within its list. Setting an
 * index clamps it first; setting a shorter list moves an index that no longer fits, then announces
 * the list. One class is tested directly, and a table of small functions applies the list test to
 * the other elements with such pairs.
 */
#include "model/elements/ListProperty.h"

#include "model/elements/ISBN.h"
#include "model/elements/QR.h"
#include "model/elements/WiFi.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <functional>
#include <gtest/gtest.h>

namespace
{

using namespace Model::Elements;

// Long enough for index 4, which does not fit the shorter list below.
const QStringList FIVE{"A", "B", "C", "D", "E"};
const QStringList THREE{"A", "B", "C"};

struct IndexCase
{
    const char* name;
    QStringList list;
    int input;
    int expected;
    int expectedSteps;
};

// An index is clamped to 0 .. count - 1 of its list, upper limit first, before it is compared.
const IndexCase indexCases[] = {
    {"inside the list", THREE, 2, 2, 1},
    {"past the end stores the last entry", THREE, 9, 2, 1},
    {"negative stores the first entry", THREE, -5, 0, 0},
    {"empty list stores -1", {}, 4, -1, 1},
};

// Steps are counted after clamping: -5 becomes 0, which is already stored, so it adds none, while
// 9 becomes 2 and adds one.
TEST(ListProperty, IndexIsClampedToTheList)
{
    for (const IndexCase& c : indexCases)
    {
        SCOPED_TRACE(c.name);
        QUndoStack undo;
        ListProperty element(&undo);
        element.set_list(c.list);
        element.set_index(c.input, false);
        EXPECT_EQ(element.index(), c.expected);
        EXPECT_EQ(undo.count(), c.expectedSteps);
    }
}

// The option lists of every element, each with its setter and the index it bounds.
struct ListCase
{
    const char* name;
    // Returns a new object without a parent, and the caller has to take ownership of it.
    std::function<QObject*(QUndoStack*)> make;
    // Takes no undo flag, as the lists are options on offer and not a choice made by the user.
    std::function<void(QObject*, const QStringList&)> setList;
    std::function<void(QObject*, int)> setIndex;
    const char* listProperty;
    const char* indexProperty;
};

// The cast is not checked at run time, so make, setList and setIndex of one row must name the same
// class.
template <typename E> E* as(QObject* o)
{
    return static_cast<E*>(o);
}

// The setIndex functions pass true, which writes the index without an undo step.
const ListCase listCases[] = {
    {"list property", [](QUndoStack* u) -> QObject* { return new ListProperty(u); },
     [](QObject* o, const QStringList& l) { as<ListProperty>(o)->set_list(l); },
     [](QObject* o, int i) { as<ListProperty>(o)->set_index(i, true); }, "list", "index"},
    {"QR masks", [](QUndoStack* u) -> QObject* { return new QR(u); },
     [](QObject* o, const QStringList& l) { as<QR>(o)->set_bitMasks(l); },
     [](QObject* o, int i) { as<QR>(o)->set_bitMask(i, true); }, "bitMasks", "bitMask"},
    {"Wi-Fi encryptions", [](QUndoStack* u) -> QObject* { return new WiFi(u); },
     [](QObject* o, const QStringList& l) { as<WiFi>(o)->set_encryptions(l); },
     [](QObject* o, int i) { as<WiFi>(o)->set_encryption(i, true); }, "encryptions", "encryption"},
    {"ISBN prefixes", [](QUndoStack* u) -> QObject* { return new ISBN(u); },
     [](QObject* o, const QStringList& l) { as<ISBN>(o)->set_prefixes(l); },
     [](QObject* o, int i) { as<ISBN>(o)->set_prefix(i, true); }, "prefixes", "prefix"},
    {"ISBN price types", [](QUndoStack* u) -> QObject* { return new ISBN(u); },
     [](QObject* o, const QStringList& l) { as<ISBN>(o)->set_priceTypes(l); },
     [](QObject* o, int i) { as<ISBN>(o)->set_priceType(i, true); }, "priceTypes", "priceType"},
    {"ISBN text types", [](QUndoStack* u) -> QObject* { return new ISBN(u); },
     [](QObject* o, const QStringList& l) { as<ISBN>(o)->set_textTypes(l); },
     [](QObject* o, int i) { as<ISBN>(o)->set_textType(i, true); }, "textTypes", "textType"},
    {"ISBN format types", [](QUndoStack* u) -> QObject* { return new ISBN(u); },
     [](QObject* o, const QStringList& l) { as<ISBN>(o)->set_formatTypes(l); },
     [](QObject* o, int i) { as<ISBN>(o)->set_formatType(i, true); }, "formatTypes", "formatType"},
};

TEST(ListProperty, ShorterListMovesTheIndexBeforeAnnouncingTheList)
{
    for (const ListCase& c : listCases)
    {
        SCOPED_TRACE(c.name);
        QUndoStack undo;
        std::unique_ptr<QObject> element(c.make(&undo));
        c.setList(element.get(), FIVE);
        // The last valid position of the longer list, so the shorter list is sure to displace it.
        c.setIndex(element.get(), 4);

        // The leading "2" is what Qt's SIGNAL macro puts before a signature. It is added by hand
        // because the signal name is put together from the table at run time.
        QSignalSpy indexSpy(element.get(), QByteArray("2") + c.indexProperty + "_changed()");
        QSignalSpy listSpy(element.get(), QByteArray("2") + c.listProperty + "_changed()");
        // Index 4 lies past the new last position, so it must move to 2 and be announced once.
        c.setList(element.get(), THREE);
        EXPECT_EQ(element->property(c.indexProperty).toInt(), 2);
        EXPECT_EQ(element->property(c.listProperty).toStringList(), THREE);
        EXPECT_EQ(indexSpy.count(), 1);
        EXPECT_EQ(listSpy.count(), 1);

        // Setting an equal list again must emit nothing, so both counts stay at 1.
        c.setList(element.get(), THREE);
        EXPECT_EQ(indexSpy.count(), 1);
        EXPECT_EQ(listSpy.count(), 1);
        // The index moved as a consequence of the list, which must not leave a step for the user
        // to undo.
        EXPECT_EQ(undo.count(), 0);
    }
}

// The order matters to a listener that reads the index when the list changes: by then the index
// already fits the new list.
TEST(ListProperty, IndexSignalComesBeforeListSignal)
{
    QUndoStack undo;
    ListProperty element(&undo);
    element.set_list(FIVE);
    // Position 4 has to be set first; an index that still fits the shorter list would give no
    // index signal to order.
    element.set_index(4, true);
    QStringList order;
    QObject::connect(&element, &ListProperty::index_changed, [&] { order << "index"; });
    QObject::connect(&element, &ListProperty::list_changed, [&] { order << "list"; });
    element.set_list(THREE);
    EXPECT_EQ(order, (QStringList{"index", "list"}));
}

} // namespace
