import QtQuick 2.15

// A batch processor that runs nothing: it counts and keeps the calls of run, follow, stop and leave, and hands
// everything else to a real processor (`inner`), so that the wizard's data and sheet checks behave as in the program.
// `running` says whether a run is under way, as a run left going by an earlier wizard is.
QtObject {
    id: processorDouble

    property var inner: null
    property var settings: ({})
    property var messages: []
    property string exportedPath: ""
    readonly property var supportedExtensions: inner.supportedExtensions
    readonly property var barcodeSize: inner.barcodeSize
    property bool running: false
    property int runs: 0
    property int follows: 0
    property int stops: 0
    property int leaves: 0
    property var lastParams: null
    property var callback: null
    // The function handed to the last leave call.
    property var leftCallback: null

    function run(params, progress) {
        ++runs;
        lastParams = params;
        callback = progress;
    }

    function follow(progress) {
        ++follows;
        callback = progress;
    }

    function stop() {
        ++stops;
    }

    function leave(progress) {
        ++leaves;
        leftCallback = progress;
    }

    function makeGridData(grid, firstRowIsHeader) {
        return inner.makeGridData(grid, firstRowIsHeader);
    }

    function paste() {
        return inner.paste();
    }

    function loadUrl(url) {
        return inner.loadUrl(url);
    }

    function loadPath(path) {
        return inner.loadPath(path);
    }

    function sheetOverflowMessage(params) {
        return inner.sheetOverflowMessage(params);
    }

    function fileUrl(path) {
        return inner.fileUrl(path);
    }
}
