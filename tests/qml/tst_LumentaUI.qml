import QtQuick 2.12
import QtTest 1.2
import LumentaUI 2.1
import LumentaUI 2.0 as LUI20
import LumentaUI.Composite 2.1

TestCase {
    id: testCase

    name: "LumentaUI"
    when: windowShown
    visible: true
    width: 400
    height: 400

    function test_modulesLoad() {
        compare(Theme.gLabelColor, LUI20.Theme.gLabelColor)
        verify(typeof Ui.showErrorMessage === "function")
        verify(typeof LUI20.Ui.saveFileDialog === "function")
    }

    function test_controlsCreate_data() {
        return [
            { tag: "Label", type: "Label { text: 'a' }" },
            { tag: "Title", type: "Title { text: 'a' }" },
            { tag: "Button", type: "Button { text: 'a' }" },
            { tag: "CheckBox", type: "CheckBox { text: 'a' }" },
            { tag: "ComboBox", type: "ComboBox { model: ['a', 'b'] }" },
            { tag: "TextField", type: "TextField { placeholderText: 'a' }" },
            { tag: "LabelNumericField", type: "LabelNumericField { title: 'a'; units: 'mm' }" },
            { tag: "SliderNumericField", type: "SliderNumericField { title: 'a'; sliderFrom: 0; sliderTo: 10 }" },
            { tag: "LabelComboBox", type: "LabelComboBox { title: 'a'; model: ['a'] }" },
            { tag: "ProgressBar", type: "ProgressBar { indeterminate: true }" },
            { tag: "LUI20.Button", type: "LUI20.Button { text: 'a' }" },
            { tag: "LabelTextField", type: "LabelTextField { title: 'a' }" },
            { tag: "Separator", type: "Separator {}" },
        ]
    }

    function test_controlsCreate(data) {
        var item = createTemporaryQmlObject("import QtQuick 2.12; import LumentaUI 2.1; import LumentaUI 2.0 as LUI20; "
                                            + "import LumentaUI.Composite 2.1; " + data.type, testCase)
        verify(item !== null)
        verify(item.implicitWidth > 0 || item.width > 0)
    }
}
