import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import QtQuick.Layouts 1.15
import LumentaUI 2.1

// The batch wizard: step 1 takes the data, step 2 the output settings, step 3 runs the batch, step 4 lists the
// result lines. Every input lives in a property of this page and travels to the processor's settings as the batch
// parameter map, so that the barcode remembers it for the next time.
QQC2.Page {
    id: rootBatch

    // The BatchProcessor, set by the page that pushes the wizard.
    property var processor
    // The column names of the grid shown on step 1.
    property var gridColumns: []
    // Done was pressed on the last step.
    property bool exportFinished: false
    // The data table: a list of rows of cell texts.
    property var barcodesSourceData
    property bool useFirstRowAsHeader: true
    property bool exportEachBarcodeToSeparateFile: false
    property bool overwriteExistingFiles: false
    // The last data file chosen with Browse.
    property string sourceFileName: ""
    property string outputDirectory: ""
    // Index into api.exportFilters.
    property int outputExtensionIndex: 0
    // 0 names from the data, 1 a counter, 2 + k the grid column k.
    property int outputFileNamingIndex: 0
    // The counter's first value; a real, so that starts beyond 32 bits stay exact.
    property real outputFileNamingIndexFrom: 0
    // The single PDF's path.
    property string outputFileName: ""
    // Sheet lengths in millimetres.
    property real sheetWidth: 0
    property real sheetHeight: 0
    property int columns: 1
    property int rows: 1
    property real marginLeft: 20
    property real marginTop: 20
    property real gapHorizontal: 20
    property real gapVertical: 20
    property int stepAndRepeatCopies: 1
    property bool groupCopiesTogether: true
    property bool columnsFirst: false
    // Open the output when the wizard closes after Done.
    property bool showGeneratedBarcodes: false
    readonly property alias steps: steps

    signal cancel()

    function init() {
        showGeneratedBarcodes = api.settings.get("Batch.ShowGeneratedBacodes", true);
        loadParams(processor ? processor.settings : {});
        // A run left going when the wizard closed: the wizard opens on it, with its settings.
        if (processor && processor.running === true)
            steps.currentIndex = 2;
    }

    function done() {
        if (!exportFinished)
            return;
        api.settings.set("Batch.ShowGeneratedBacodes", showGeneratedBarcodes);
        processor.settings = saveParams();
        if (showGeneratedBarcodes && processor.exportedPath !== "")
            Qt.openUrlExternally(path2url(processor.exportedPath));
    }

    // Stored values that are absent, 0, false or empty take the wizard's defaults, except where noted.
    function loadParams(params) {
        params = params || {};
        barcodesSourceData = params["barcodes"] || undefined;
        useFirstRowAsHeader = params["first-row-header"] !== false;
        exportEachBarcodeToSeparateFile = params["make-separate-files"] !== false;
        overwriteExistingFiles = params["overwrite-existing-files"] === true;
        sourceFileName = params["source-file"] || "";
        outputDirectory = params["output-directory"] || "";
        var format = params["output-format"] || "pdf";
        var filters = api.exportFilters;
        for (var i = 0; i < filters.length; ++i) {
            if (filters[i][1] === format) {
                outputExtensionIndex = i;
                break;
            }
        }
        outputFileNamingIndex = params["output-file-naming-index"] || 0;
        outputFileNamingIndexFrom = params["output-file-naming-index-from"] || 0;
        outputFileName = params["output-file"] || "";
        sheetWidth = params["sheet-width"] || 297.0;
        sheetHeight = params["sheet-height"] || 210.0;
        columns = params["columns"] || 3;
        rows = params["rows"] || 2;
        marginLeft = params["margin-left"] || 20.0;
        marginTop = params["margin-top"] || 20.0;
        gapHorizontal = params["gap-h"] || 20.0;
        gapVertical = params["gap-v"] || 20.0;
        stepAndRepeatCopies = params["step-and-repeat-copies"] || 1;
        groupCopiesTogether = params["group-copies-together"] !== false;
        columnsFirst = params["columns-first"] === true;
    }

    function saveParams() {
        var filters = api.exportFilters;
        var filter = filters[outputExtensionIndex] || filters[0];
        return {
            "barcodes": barcodesSourceData === undefined ? null : barcodesSourceData,
            "first-row-header": useFirstRowAsHeader,
            "make-separate-files": exportEachBarcodeToSeparateFile,
            "overwrite-existing-files": overwriteExistingFiles,
            "source-file": sourceFileName,
            "output-directory": outputDirectory,
            "output-format": filter ? filter[1] : "",
            "output-file-naming-index": outputFileNamingIndex,
            "output-file-naming-index-from": outputFileNamingIndexFrom,
            "output-file": outputFileName,
            "sheet-width": sheetWidth,
            "sheet-height": sheetHeight,
            "columns": columns,
            "rows": rows,
            "margin-left": marginLeft,
            "margin-top": marginTop,
            "gap-h": gapHorizontal,
            "gap-v": gapVertical,
            "step-and-repeat-copies": stepAndRepeatCopies,
            "group-copies-together": groupCopiesTogether,
            "columns-first": columnsFirst
        };
    }

    // A file URL of a local path; the processor makes it, so that "#", "%" and blanks stay part of the name.
    function path2url(path) {
        return processor.fileUrl(path);
    }

    focus: true
    background: Rectangle {
        color: "#FFFFFF"
    }
    Component.onCompleted: init()
    Component.onDestruction: done()

    header: Header {
        steps: steps
    }

    footer: Footer {
        id: footer

        steps: steps
        onCancelPressed: {
            rootBatch.cancel();
            unloadBatch();
        }
        onFinished: unloadBatch()
    }

    QQC2.SwipeView {
        id: steps

        anchors.fill: parent
        interactive: false
        clip: true
        onCurrentItemChanged: {
            if (!currentItem)
                return;
            // The parameters step is a loader: its page takes the focus.
            if (currentItem.item)
                currentItem.item.forceActiveFocus();
            else
                currentItem.forceActiveFocus();
        }

        // Only the current step is shown, so that the keyboard never reaches the controls of another one.
        Page1 {
            id: page1

            visible: QQC2.SwipeView.isCurrentItem
        }

        Loader {
            id: page2

            readonly property string caption: "Parameters"
            readonly property bool nextEnabled: item !== null && item.nextEnabled
            readonly property string bottomError: item !== null && item.bottomError ? item.bottomError : ""

            focus: true
            visible: QQC2.SwipeView.isCurrentItem
            source: rootBatch.exportEachBarcodeToSeparateFile ? "Page2_Multiple.qml" : "Page2_Single.qml"
        }

        Page3 {
            id: page3

            visible: QQC2.SwipeView.isCurrentItem
        }

        Page4 {
            id: page4

            visible: QQC2.SwipeView.isCurrentItem
        }
    }

    Batch_Menu {
        page: rootBatch
    }
}
