import QtQuick 2.15

// One contact field of the vCard block: a label over a text field bound to the property `field` of `vcard`.
TextRow {
    property QtObject vcard: null
    property string fieldName: ""

    syncSource: vcard
    syncProperty: fieldName
}
