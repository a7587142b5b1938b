import QtQuick 2.12
import QtTest 1.2
import LumentaUI 2.1
import LumentaUI 2.0 as LUI20
import LumentaUI.Composite 2.1

// The binding contract of the value controls: a control shows syncSource[syncProperty] (times syncValueScale) and
// writes an edit back (divided by the scale) only when it differs.
TestCase {
    id: testCase

    name: "Binding"
    when: windowShown
    visible: true
    width: 400
    height: 400

    // A source that counts the writes it receives, also writes of an equal value.
    function countingSource(initial) {
        var source = { writes: [], stored: initial }
        Object.defineProperty(source, "value", {
            get: function() { return source.stored },
            set: function(v) { source.writes.push(v); source.stored = v }
        })
        return source
    }

    // A control of that type bound to the property (default "value") of the source.
    function create(type, source, extra, property) {
        var item = createTemporaryQmlObject("import QtQuick 2.12; import LumentaUI 2.1; import LumentaUI.Composite 2.1; "
                                            + type + " { " + (extra || "") + " }", testCase)
        item.syncProperty = property === undefined ? "value" : property
        item.syncSource = source
        return item
    }

    function typeText(field, text, finishKey) {
        field.forceActiveFocus()
        field.selectAll()
        for (var i = 0; i < text.length; ++i)
            keyClick(text.charAt(i))
        keyClick(finishKey === undefined ? Qt.Key_Return : finishKey)
    }

    function test_numericField_data() {
        var mm = "syncValueScale: 72 / 25.4; precision: 2; from: 0; to: 1000"
        return [
            { tag: "scale shows value times scale", initial: 25.4, extra: mm, input: "", shown: "72.00", writes: [] },
            { tag: "entered value is written divided by scale", initial: 25.4, extra: mm, input: "36",
              shown: "36.00", writes: [12.7] },
            { tag: "re-entering the shown value writes nothing", initial: 25.4, extra: mm, input: "72",
              shown: "72.00", writes: [] },
            { tag: "same value at shown precision writes nothing", initial: 25.4, extra: mm, input: "72.001",
              shown: "72.00", writes: [] },
            { tag: "above the limit is refused", initial: 25.4, extra: mm, input: "1500", shown: "72.00", writes: [] },
            { tag: "below the limit is refused", initial: 25.4, extra: mm, input: "-1", shown: "72.00", writes: [] },
            { tag: "limit itself is taken", initial: 25.4, extra: mm, input: "1000", shown: "1000.00",
              writes: [1000 * 25.4 / 72] },
            { tag: "not a number is refused", initial: 3, extra: "", input: "-", shown: "3", writes: [] },
            { tag: "comma is a decimal point", initial: 1, extra: "precision: 1", input: "2,5", shown: "2.5",
              writes: [2.5] },
            { tag: "precision 0 rounds", initial: 1.4, extra: "", input: "", shown: "1", writes: [] },
            { tag: "leaving the field finishes the edit", initial: 1, extra: "", input: "7", key: Qt.Key_Tab,
              shown: "7", writes: [7] },
            { tag: "up steps", initial: 5, extra: "step: 2", input: "", key: Qt.Key_Up, shown: "7", writes: [7] },
            { tag: "down steps and stops at the limit", initial: 0.5, extra: "precision: 1; step: 1", input: "",
              key: Qt.Key_Down, shown: "0.0", writes: [0] },
        ]
    }

    function test_numericField(data) {
        var source = countingSource(data.initial)
        var row = create("LabelNumericField", source, "title: 'Length'; units: 'pt'; " + data.extra)
        // A second focusable item, so that Tab can leave the field.
        createTemporaryQmlObject("import LumentaUI 2.1; TextField { y: 100 }", testCase)
        if (data.input.length > 0 || data.key !== undefined)
            typeText(row.field, data.input, data.key)
        compare(row.field.text, data.shown)
        compare(source.writes.length, data.writes.length, "writes: " + JSON.stringify(source.writes))
        for (var i = 0; i < data.writes.length; ++i)
            fuzzyCompare(source.writes[i], data.writes[i], 1e-9)
    }

    QtObject {
        id: model

        property real length: 25.4
        property int index: 1
        property bool flag: true
        property string text: "abc"
    }

    function test_followsSourceChanges() {
        model.length = 25.4
        var field = create("LabelNumericField", model, "syncValueScale: 72 / 25.4; precision: 2", "length")
        compare(field.field.text, "72.00")
        model.length = 12.7
        compare(field.field.text, "36.00")
        compare(field.value, 36)
    }

    function test_sliderNumericField() {
        var source = countingSource(10)
        var field = create("SliderNumericField", source, "from: 0; to: 100; sliderFrom: 0; sliderTo: 50; step: 5")
        compare(field.field.text, "10")
        compare(field.slider.value, 10)
        typeText(field.field, "30")
        compare(source.writes, [30])
        compare(field.slider.value, 30)
        field.slider.forceActiveFocus()
        keyClick(Qt.Key_Right)
        compare(source.writes, [30, 35])
        compare(field.field.text, "35")
    }

    function test_comboBox() {
        model.index = 1
        var combo = create("ComboBox", model, "model: ['a', 'b', 'c']", "index")
        compare(combo.currentIndex, 1)
        model.index = 2
        compare(combo.currentIndex, 2)
        combo.forceActiveFocus()
        keyClick(Qt.Key_Up)
        compare(model.index, 1)
        compare(combo.currentIndex, 1)

        var source = countingSource(0)
        var counted = create("LabelComboBox", source, "title: 'Mode'; model: ['a', 'b']")
        compare(counted.currentIndex, 0)
        counted.comboBox.forceActiveFocus()
        keyClick(Qt.Key_Up)
        compare(source.writes, [])
        keyClick(Qt.Key_Down)
        compare(source.writes, [1])
    }

    // A control keeps showing the bound value when its entries, range or precision change, and writes nothing.
    function test_showsTheBoundValueAfterItsOptionsChange_data() {
        return [
            { tag: "combo box, other entries of the same count", type: "ComboBox", extra: "model: ['a', 'b', 'c']",
              initial: 2, change: function(item) { item.model = ['x', 'y', 'z'] },
              shown: function(item) { return [item.currentIndex, item.displayText] }, expected: [2, "z"] },
            { tag: "combo box, the same entries again", type: "ComboBox", extra: "model: ['a', 'b', 'c']",
              initial: 1, change: function(item) { item.model = ['a', 'b', 'c'] },
              shown: function(item) { return [item.currentIndex, item.displayText] }, expected: [1, "b"] },
            { tag: "combo box, more entries", type: "ComboBox", extra: "model: ['a', 'b']", initial: 1,
              change: function(item) { item.model = ['a', 'b', 'c', 'd'] },
              shown: function(item) { return [item.currentIndex, item.displayText] }, expected: [1, "b"] },
            { tag: "combo box, fewer entries", type: "ComboBox", extra: "model: ['a', 'b', 'c', 'd']", initial: 2,
              change: function(item) { item.model = ['a', 'b', 'c'] },
              shown: function(item) { return [item.currentIndex, item.displayText] }, expected: [2, "c"] },
            { tag: "combo box, a count as its model", type: "ComboBox", extra: "model: 3", initial: 2,
              change: function(item) { item.model = 5 },
              shown: function(item) { return [item.currentIndex, item.displayText] }, expected: [2, "2"] },
            { tag: "titled combo box, other entries", type: "LabelComboBox", extra: "model: ['a', 'b', 'c']",
              initial: 1, change: function(item) { item.model = ['x', 'y', 'z'] },
              shown: function(item) { return [item.currentIndex, item.currentText] }, expected: [1, "y"] },
            { tag: "slider, range narrowed and widened again", type: "SliderNumericField",
              extra: "from: 0; to: 100; sliderFrom: 0; sliderTo: 50", initial: 40,
              change: function(item) { item.sliderTo = 20; item.sliderTo = 50 },
              shown: function(item) { return [item.slider.value, item.field.text] }, expected: [40, "40"] },
            { tag: "slider, range moved", type: "SliderNumericField",
              extra: "from: 0; to: 100; sliderFrom: 0; sliderTo: 50", initial: 10,
              change: function(item) { item.sliderFrom = 20; item.sliderTo = 80; item.sliderFrom = 0 },
              shown: function(item) { return [item.slider.value, item.field.text] }, expected: [10, "10"] },
            { tag: "number, more decimals", type: "LabelNumericField", extra: "precision: 1; to: 10", initial: 2.25,
              change: function(item) { item.precision = 2 },
              shown: function(item) { return [item.value, item.field.text] }, expected: [2.25, "2.25"] },
            { tag: "number, narrower limits", type: "LabelNumericField", extra: "to: 100", initial: 40,
              change: function(item) { item.to = 10 },
              shown: function(item) { return [item.value, item.field.text] }, expected: [40, "40"] },
        ]
    }

    function test_showsTheBoundValueAfterItsOptionsChange(data) {
        var source = countingSource(data.initial)
        var item = create(data.type, source, data.extra)
        data.change(item)
        compare(data.shown(item), data.expected)
        compare(source.writes, [])
    }

    function test_checkBox() {
        model.flag = true
        var check = create("CheckBox", model, "text: 'Show text'", "flag")
        verify(check.checked)
        model.flag = false
        verify(!check.checked)
        check.forceActiveFocus()
        keyClick(Qt.Key_Space)
        compare(model.flag, true)
        verify(check.checked)
    }

    function test_textField() {
        model.text = "abc"
        var field = create("TextField", model, "", "text")
        compare(field.text, "abc")
        model.text = "undo"
        compare(field.text, "undo")
        field.forceActiveFocus()
        field.cursorPosition = field.length
        keyClick(Qt.Key_S)
        compare(model.text, "undos")

        var source = countingSource("x")
        var labelled = create("LabelTextField", source, "title: 'Data'")
        compare(labelled.text, "x")
        labelled.field.forceActiveFocus()
        keyClick(Qt.Key_Y)
        compare(source.writes, ["xy"])
    }

    function test_unboundNumericField() {
        var row = createTemporaryQmlObject("import LumentaUI 2.1; LabelNumericField { value: 3; to: 10 }", testCase)
        var spy = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: 'valueModified' }", testCase)
        spy.target = row
        compare(row.field.text, "3")
        typeText(row.field, "4")
        compare(row.value, 4)
        compare(spy.count, 1)
        typeText(row.field, "4")
        compare(spy.count, 1)
    }
}
