import QtQuick 2.12

// The binding contract of the value controls: reads one property of an object and writes it back only when the new
// value differs. A QObject's property is followed through its notify signal, so later changes (undo, another view)
// reach the control.
QtObject {
    property var source: null
    property string name: ""
    readonly property bool active: source !== null && source !== undefined && name.length > 0
    readonly property var value: active ? source[name] : undefined

    // The property's value now; unlike `value` this also sees changes of a source that does not notify them.
    function read() {
        return active ? source[name] : undefined
    }

    // Writes newValue unless the property holds it already; returns whether it wrote.
    function write(newValue) {
        if (!active || source[name] === newValue)
            return false
        source[name] = newValue
        return true
    }
}
