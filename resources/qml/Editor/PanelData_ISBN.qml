import QtQuick 2.15
import QtQuick.Layouts 1.15

// The book number block of the data panel: prefix, main data, price and the three printed forms.
ColumnLayout {
    id: block

    property QtObject isbn: null

    spacing: 16

    ComboBoxRow {
        Layout.fillWidth: true
        title: "Prefix"
        leftWidth: 70
        model: block.isbn ? block.isbn.prefixes : []
        syncSource: block.isbn
        syncProperty: "prefix"
    }

    TextRow {
        Layout.fillWidth: true
        title: "Main data"
        leftWidth: 70
        syncSource: block.isbn
        syncProperty: "mainText"
    }

    TextRow {
        Layout.fillWidth: true
        title: "Price"
        leftWidth: 70
        syncSource: block.isbn
        syncProperty: "price"
    }

    ComboBoxRow {
        Layout.fillWidth: true
        title: "Price type"
        leftWidth: 70
        model: block.isbn ? block.isbn.priceTypes : []
        syncSource: block.isbn
        syncProperty: "priceType"
    }

    ComboBoxRow {
        Layout.fillWidth: true
        title: "Text type"
        leftWidth: 70
        model: block.isbn ? block.isbn.textTypes : []
        syncSource: block.isbn
        syncProperty: "textType"
    }

    ComboBoxRow {
        Layout.fillWidth: true
        title: "Format type"
        leftWidth: 70
        model: block.isbn ? block.isbn.formatTypes : []
        syncSource: block.isbn
        syncProperty: "formatType"
    }
}
