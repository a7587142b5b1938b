import QtQuick 2.15
import LumentaUI 2.0

// A numeric field for a length kept in millimetres and shown in the page's current unit.
NumberField {
    property real mmFrom: 0
    property real mmTo: 100
    property int extraPrecision: 0

    units: unitName()
    from: mmFrom * unitScale()
    to: mmTo * unitScale()
    precision: unitPrecision() + extraPrecision
    syncValueScale: unitScale()
    Accessible.name: title
}
