import QtQuick 2.15
import QtTest 1.15
import TessaraTest 1.0

// The batch wizard over real processors (data, grids, sheet checks) and over a double that only counts run and
// stop: the parameter map both ways, the footer's error line, dropping, sheet presets and units, the steps' buttons.
Item {
    id: root

    property int unloads: 0

    function unloadBatch() {
        ++unloads;
    }

    width: 1000
    height: 700

    QtObject {
        id: api

        property QtObject settings: EditorTest.settings
        property var exportFilters: BatchTest.exportFilters
    }

    Component {
        id: doubleComponent

        BatchProcessorDouble {
        }
    }

    SignalSpy {
        id: bannerSpy

        signalName: "bannerRequested"
    }

    TestCase {
        id: test

        property Item wizard: null
        readonly property var parameterKeys: [
            "barcodes", "first-row-header", "make-separate-files", "overwrite-existing-files", "source-file",
            "output-directory", "output-format", "output-file-naming-index", "output-file-naming-index-from",
            "output-file", "sheet-width", "sheet-height", "columns", "rows", "margin-left", "margin-top", "gap-h",
            "gap-v", "step-and-repeat-copies", "group-copies-together", "columns-first"
        ]

        // A wizard over a real EAN-13 processor whose settings are `stored`; over the double with `counting`.
        function makeWizard(stored, counting) {
            var processor = BatchTest.makeProcessor("ean-13");
            if (counting)
                processor = doubleComponent.createObject(root, { "inner": processor });
            processor.settings = stored;
            return openWizard(processor);
        }

        // The wizard as the main window pushes it for the processor.
        function openWizard(processor) {
            var component = Qt.createComponent("qrc:/qml/Batch/Batch.qml");
            verify(component.status === Component.Ready, component.errorString());
            wizard = component.createObject(root, { "processor": processor, "width": root.width,
                                                    "height": root.height });
            verify(wizard !== null);
            // Layouts place their items when the scene is next drawn; clicks need them in place.
            waitForRendering(wizard);
            return wizard;
        }

        // Moves to a step and waits until the steps have slid into place.
        function goTo(index) {
            wizard.steps.currentIndex = index;
            tryCompare(wizard.steps.contentItem, "contentX", index * wizard.steps.contentItem.width);
        }

        function step(index) {
            return wizard.steps.itemAt(index);
        }

        // The page of step 2 (separate files or one PDF), after moving there.
        function showParameters() {
            goTo(1);
            var loader = step(1);
            tryVerify(function () { return loader.status === Loader.Ready; });
            waitForRendering(wizard);
            return loader.item;
        }

        function footerError() {
            var box = findChild(wizard, "errorBox");
            return box.visible ? findChild(wizard, "errorLabel").text : "";
        }

        function nextEnabled() {
            return findChild(wizard, "nextButton").enabled;
        }

        function typeInto(field, text) {
            field.forceActiveFocus();
            field.selectAll();
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i]);
            keyClick(Qt.Key_Return);
        }

        name: "BatchWizard"
        when: windowShown

        function init() {
            EditorTest.settings.set("Units", "mm");
            EditorTest.settings.removeValue("Batch.ShowGeneratedBacodes");
            root.unloads = 0;
        }

        function cleanup() {
            if (wizard)
                wizard.destroy();
            wizard = null;
            bannerSpy.target = null;
            bannerSpy.clear();
        }

        function formatIndex(suffix) {
            var filters = BatchTest.exportFilters;
            for (var i = 0; i < filters.length; ++i) {
                if (filters[i][1] === suffix)
                    return i;
            }
            fail("no export format " + suffix);
        }

        // A table of `count` rows of one EAN-13 number under a "data" header.
        function eanRows(count) {
            var barcodes = [["data"]];
            for (var i = 0; i < count; ++i)
                barcodes.push(["400638133393"]);
            return barcodes;
        }

        // Go Back on the wizard, which the main window then destroys.
        function goBack() {
            findChild(wizard, "goBackMenuItem").activated();
            wizard.destroy();
            wizard = null;
            wait(0);
        }

        function test_defaultsOfAnEmptyMap() {
            makeWizard({});
            wizard.columns = 7;
            wizard.loadParams({});
            compare(wizard.exportEachBarcodeToSeparateFile, true);
            compare(wizard.sheetWidth, 297);
            compare(wizard.sheetHeight, 210);
            compare(wizard.columns, 3);
            compare(wizard.rows, 2);
            compare(wizard.stepAndRepeatCopies, 1);
            compare(wizard.useFirstRowAsHeader, true);
            compare(wizard.groupCopiesTogether, true);
            compare(wizard.columnsFirst, false);
            compare(wizard.overwriteExistingFiles, false);
            compare(wizard.outputExtensionIndex, 1, "pdf is the format when none is stored");
            compare(wizard.barcodesSourceData, undefined);
        }

        function test_storedValuesOpenByTheValueOrDefaultRule_data() {
            return [
                { "tag": "margin 0 opens as 20", "key": "margin-left", "value": 0, "property": "marginLeft",
                  "expected": 20 },
                { "tag": "naming index 0 stays 0", "key": "output-file-naming-index", "value": 0,
                  "property": "outputFileNamingIndex", "expected": 0 },
                { "tag": "separate files off", "key": "make-separate-files", "value": false,
                  "property": "exportEachBarcodeToSeparateFile", "expected": false },
                { "tag": "a gap of -5", "key": "gap-v", "value": -5, "property": "gapVertical", "expected": -5 },
                { "tag": "a counter start beyond 32 bits", "key": "output-file-naming-index-from",
                  "value": 5000000000, "property": "outputFileNamingIndexFrom", "expected": 5000000000 },
                { "tag": "columns 0 opens as 3", "key": "columns", "value": 0, "property": "columns", "expected": 3 }
            ];
        }

        function test_storedValuesOpenByTheValueOrDefaultRule(data) {
            var stored = {};
            stored[data.key] = data.value;
            makeWizard(stored);
            compare(wizard[data.property], data.expected);
        }

        function test_saveParamsWritesEveryKey() {
            makeWizard({ "output-format": "png", "output-file-naming-index-from": 10000000000,
                         "sheet-width": 420, "sheet-height": 297 });
            var saved = wizard.saveParams();
            for (var i = 0; i < parameterKeys.length; ++i)
                verify(parameterKeys[i] in saved, parameterKeys[i]);
            compare(Object.keys(saved).length, parameterKeys.length);
            compare(saved["output-format"], "png");
            compare(saved["output-file-naming-index-from"], 10000000000);
            compare(saved["sheet-width"], 420);

            // The map survives the way to the processor's settings whole.
            wizard.processor.settings = saved;
            var settings = wizard.processor.settings;
            for (i = 0; i < parameterKeys.length; ++i)
                verify(parameterKeys[i] in settings, parameterKeys[i]);
            compare(settings["output-format"], "png");
        }

        function test_loadedDataIsSavedAtOnce() {
            makeWizard({});
            var path = BatchTest.writeText("codes #1 100%.csv", "data,name\n4006381333931,pen\n");
            verify(step(0).loadPath(path));
            compare(wizard.gridColumns, ["data", "name"]);
            compare(footerError(), "");
            verify(nextEnabled());
            compare(wizard.processor.settings["barcodes"], [["data", "name"], ["4006381333931", "pen"]]);
        }

        function test_footerTexts_data() {
            return [
                { "tag": "no data", "barcodes": undefined, "error": "No barcodes to process", "next": false },
                { "tag": "cleared data", "barcodes": [], "error": "No barcodes to process", "next": false },
                { "tag": "a header without rows", "barcodes": [["data"]], "error": "No barcodes to process",
                  "next": false },
                { "tag": "columns a and b", "barcodes": [["a", "b"], ["1", "2"]],
                  "error": "No 'data' or 'addon' columns found, all the generated barcodes will be the same "
                           + "unless you used {variables} matching the columns", "next": true },
                { "tag": "an ADDON column", "barcodes": [["name", "ADDON"], ["1", "2"]], "error": "", "next": true }
            ];
        }

        function test_footerTexts(data) {
            makeWizard(data.barcodes === undefined ? {} : { "barcodes": data.barcodes });
            compare(footerError(), data.error);
            compare(nextEnabled(), data.next);
        }

        function test_firstRowAsDataNamesTheColumns() {
            makeWizard({ "barcodes": [["a", "b"], ["1", "2"]] });
            var check = findChild(wizard, "headerCheck");
            mouseClick(check);
            compare(wizard.useFirstRowAsHeader, false);
            compare(wizard.gridColumns, ["data", "addon"]);
            compare(footerError(), "");
            compare(findChild(wizard, "dataGrid").count, 2);
        }

        function test_gridShowsLineBreaksAndUnnamedColumns() {
            makeWizard({ "barcodes": [["", "data"], ["two\nlines", "1"]] });
            var grid = findChild(wizard, "dataGrid");
            compare(findChild(grid, "columnTitle0").text, "!!! no data !!!");
            verify(Qt.colorEqual(findChild(grid, "columnTitle0").color, "#b00"));
            compare(findChild(grid, "columnTitle1").text, "data");
            tryVerify(function () { return grid.itemAtIndex(0) !== null; });
            compare(findChild(grid.itemAtIndex(0), "cellText").text, "two\u21B5lines");
        }

        function test_dropTakesOneSupportedFile_data() {
            return [
                { "tag": "two files", "urls": ["file:///tmp/a.csv", "file:///tmp/b.csv"], "accepted": false },
                { "tag": "one .XLSX", "urls": ["file:///tmp/LIST.XLSX"], "accepted": true },
                { "tag": "one .tsv", "urls": ["file:///tmp/list.tsv"], "accepted": true },
                { "tag": "one .json", "urls": ["file:///tmp/list.json"], "accepted": false },
                { "tag": "a name without a dot", "urls": ["file:///tmp/xlsx"], "accepted": false },
                { "tag": "nothing", "urls": [], "accepted": false }
            ];
        }

        function test_dropTakesOneSupportedFile(data) {
            makeWizard({});
            compare(step(0).acceptsUrls(data.urls), data.accepted);
        }

        function test_presetsAndSizeKeepInStep() {
            makeWizard({ "make-separate-files": false, "sheet-width": 100, "sheet-height": 100 });
            var page = showParameters();
            var presets = findChild(page, "presetCombo");
            compare(presets.currentText, "Custom");

            presets.comboBox.activated(7);
            compare(presets.currentText, "A4");
            compare(wizard.sheetWidth, 297);
            compare(wizard.sheetHeight, 210);
            compare(wizard.saveParams()["sheet-width"], 297);

            typeInto(findChild(page, "widthField").field, "100");
            typeInto(findChild(page, "heightField").field, "100");
            compare(presets.currentText, "Custom");

            typeInto(findChild(page, "widthField").field, "210.05");
            typeInto(findChild(page, "heightField").field, "297");
            compare(wizard.sheetWidth, 210.05);
            compare(wizard.sheetHeight, 297);
            compare(presets.currentText, "A4", "orientation is ignored when matching");

            mouseClick(findChild(page, "orientationButton"));
            compare(wizard.sheetWidth, 297);
            compare(wizard.sheetHeight, 210.05);
            compare(presets.currentText, "A4");
        }

        function test_lengthsInTheUnit_data() {
            return [
                { "tag": "mm", "units": "mm", "width": "297.00", "name": "mm" },
                { "tag": "cm", "units": "cm", "width": "29.700", "name": "cm" },
                { "tag": "inches", "units": "inches", "width": "11.693", "name": "inches" },
                { "tag": "points", "units": "points", "width": "841.9", "name": "points" },
                { "tag": "an unknown unit", "units": "furlongs", "width": "841.9", "name": "points" }
            ];
        }

        function test_lengthsInTheUnit(data) {
            EditorTest.settings.set("Units", data.units);
            makeWizard({ "make-separate-files": false });
            var field = findChild(showParameters(), "widthField");
            compare(field.field.text, data.width);
            compare(field.units, data.name);
        }

        function test_unitFollowsTheSetting() {
            makeWizard({ "make-separate-files": false });
            var field = findChild(showParameters(), "widthField");
            compare(field.field.text, "297.00");
            EditorTest.settings.set("Units", "cm");
            compare(field.field.text, "29.700");
            compare(field.units, "cm");
        }

        function test_sheetsThatCannotBeMadeKeepNextDisabled() {
            makeWizard({ "make-separate-files": false, "output-file": BatchTest.folder + "/sheets.pdf",
                         "barcodes": [["data"], ["4006381333931"]] });
            var page = showParameters();
            compare(footerError(), "");
            verify(nextEnabled());

            wizard.columns = 50;
            verify(footerError().indexOf("Labels of ") === 0, footerError());
            verify(footerError().indexOf("50 columns") > 0, footerError());
            verify(!nextEnabled());
            wizard.columns = 2;
            compare(footerError(), "");
            verify(nextEnabled());

            // A side beyond what a PDF page can have is refused while it is typed, and never taken.
            var width = findChild(page, "widthField").field;
            width.forceActiveFocus();
            width.selectAll();
            keyClick("6");
            keyClick("0");
            keyClick("0");
            keyClick("0");
            compare(footerError(), "Width must be between 10.00 and 5080.00 mm");
            verify(!nextEnabled());
            keyClick(Qt.Key_Return);
            compare(wizard.sheetWidth, 297);
            compare(footerError(), "");

            // A stored size from elsewhere is named too.
            wizard.sheetHeight = 6000;
            compare(footerError(), "Height must be between 10.00 and 5080.00 mm");
            verify(!nextEnabled());
        }

        // Whenever Next is disabled on the steps before the run, the footer says why.
        function test_nextIsNeverDisabledWithoutAReason_data() {
            var data = [["data"], ["4006381333931"]];
            var pdf = BatchTest.folder + "/sheets.pdf";
            return [
                { "tag": "separate files without a folder", "stored": { "barcodes": data },
                  "error": "Output directory is not configured", "change": function (wizard) {
                      wizard.outputDirectory = BatchTest.folder; } },
                { "tag": "one PDF without a file", "stored": { "barcodes": data, "make-separate-files": false },
                  "error": "Output file name is not configured", "change": function (wizard) {
                      wizard.outputFileName = pdf; } },
                { "tag": "one PDF with more columns than fit", "stored": { "barcodes": data, "output-file": pdf,
                                                                         "make-separate-files": false,
                                                                         "columns": 50 },
                  "error": "Labels of ", "change": function (wizard) { wizard.columns = 2; } }
            ];
        }

        function test_nextIsNeverDisabledWithoutAReason(data) {
            makeWizard(data.stored);
            compare(footerError(), "");
            verify(nextEnabled());
            showParameters();
            verify(!nextEnabled());
            verify(footerError().indexOf(data.error) === 0, footerError());
            data.change(wizard);
            compare(footerError(), "");
            verify(nextEnabled());
        }

        // The naming list shows the naming that the run will use, also after new data of as many columns.
        function test_namingChoiceSurvivesNewData() {
            makeWizard({ "barcodes": [["data", "b"], ["1", "2"]], "output-file-naming-index": 1,
                         "output-directory": BatchTest.folder });
            var page = showParameters();
            var naming = findChild(page, "namingCombo");
            compare(naming.currentText, "Using index");
            verify(findChild(page, "startFromField").visible);

            wizard.barcodesSourceData = [["data", "c"], ["3", "4"]];
            compare(wizard.outputFileNamingIndex, 1);
            compare(naming.currentIndex, 1);
            compare(naming.currentText, "Using index");

            wizard.barcodesSourceData = [["data", "c", "d"], ["3", "4", "5"]];
            compare(naming.currentText, "Using index");
            compare(wizard.saveParams()["output-file-naming-index"], 1);
        }

        function test_namingOptionsFollowTheColumns() {
            makeWizard({ "barcodes": [["a", "b"], ["1", "2"]], "output-file-naming-index": 3 });
            var page = showParameters();
            var naming = findChild(page, "namingCombo");
            compare(naming.count, 4);
            compare(naming.currentText, "Using 'b' column");
            verify(!findChild(page, "startFromField").visible);

            wizard.barcodesSourceData = [];
            compare(naming.count, 2);
            compare(wizard.outputFileNamingIndex, 0);
        }

        function test_counterStartsBeyondThirtyTwoBits() {
            makeWizard({ "output-file-naming-index": 1 });
            var page = showParameters();
            var start = findChild(page, "startFromField");
            verify(start.visible);
            typeInto(start.field, "10000000000");
            compare(wizard.outputFileNamingIndexFrom, 10000000000);
            compare(wizard.saveParams()["output-file-naming-index-from"], 10000000000);
        }

        function test_aRunMovesOnOnceWhenItReportsItsEnd() {
            makeWizard({ "barcodes": [["data"], ["4006381333931"]], "output-directory": BatchTest.folder }, true);
            var processor = wizard.processor;
            mouseClick(findChild(wizard, "nextButton"));
            compare(wizard.steps.currentIndex, 1);
            mouseClick(findChild(wizard, "nextButton"));
            compare(wizard.steps.currentIndex, 2);
            compare(processor.runs, 1);
            compare(processor.lastParams["output-directory"], BatchTest.folder);
            verify(!nextEnabled());
            verify(!findChild(wizard, "backButton").enabled);

            processor.callback(0.5, false, "Exporting barcodes...");
            compare(findChild(wizard, "progressBar").value, 0.5);
            compare(findChild(wizard, "statusLabel").text, "Exporting barcodes...");

            processor.messages = ["Generation finished", "ERRORS DETECTED: 1"];
            processor.callback(1, true, "");
            processor.callback(1, true, "");
            tryCompare(wizard.steps, "currentIndex", 3);
            wait(300);
            compare(wizard.steps.currentIndex, 3);
            compare(root.unloads, 0);
            compare(findChild(wizard, "nextButton").text, "Done");
            verify(!findChild(wizard, "backButton").enabled);
        }

        function test_cancelOnTheRunStopsIt() {
            makeWizard({}, true);
            goTo(2);
            compare(wizard.processor.runs, 1);
            mouseClick(findChild(wizard, "cancelButton"));
            compare(wizard.processor.stops, 1);
            compare(root.unloads, 1);
        }

        function test_goBackLeavesTheRunGoing() {
            makeWizard({}, true);
            goTo(2);
            compare(wizard.processor.runs, 1);
            findChild(wizard, "goBackMenuItem").activated();
            compare(root.unloads, 1);
            compare(wizard.processor.stops, 0);
            compare(wizard.processor.leaves, 0);

            // The run goes on after the wizard is gone; its reports find no page and do nothing.
            var processor = wizard.processor;
            wizard.destroy();
            wizard = null;
            wait(0);
            compare(processor.leaves, 1, "the closed wizard hands the run to the log");
            processor.callback(0.5, false, "Exporting barcodes...");
            processor.callback(1, true, "");
            compare(processor.stops, 0);
        }

        // A real run left going by Go Back: reopening and closing the wizard, and the collection of the old page's
        // processor, never stop it; every row is written whole and the run's lines reach the log.
        function test_aRunLeftGoingWritesEveryRow() {
            var rows = 5000;
            var barcodes = [["data"]];
            for (var i = 0; i < rows; ++i)
                barcodes.push(["400638133393"]);
            var folder = BatchTest.folder + "/left";
            BatchTest.captureLog();
            makeWizard({ "barcodes": barcodes, "output-directory": folder, "output-format": "eps",
                         "output-file-naming-index": 1 });
            goTo(2);
            tryVerify(function () { return BatchTest.fileSizes(folder).length > 0; }, 60000);
            findChild(wizard, "goBackMenuItem").activated();
            compare(root.unloads, 1);
            wizard.destroy();
            wizard = null;
            wait(0);
            gc();
            verify(BatchTest.fileSizes(folder).length < rows, "the run was still going when the wizard closed");
            for (i = 0; i < 3; ++i) {
                makeWizard({});
                wizard.destroy();
                wizard = null;
                wait(0);
                gc();
            }

            tryVerify(function () {
                var lines = BatchTest.logLines();
                return lines.indexOf("info Generation finished") >= 0
                        || lines.indexOf("info Generation cancelled") >= 0;
            }, 300000);
            BatchTest.endRuns();
            var sizes = BatchTest.fileSizes(folder);
            compare(sizes.length, rows);
            verify(sizes.every(function (size) { return size > 0; }));
            var lines = BatchTest.logLines();
            compare(lines.filter(function (line) { return line.indexOf("info  - EXPORTED TO: ") === 0; }).length,
                    rows);
            compare(lines.indexOf("info Generation cancelled"), -1);
        }

        // The issue's way: separate files from the wizard, Escape, the wizard opened again. The barcode keeps the
        // run's settings from its start, and the wizard opens on the run (step 3, Cancel) with those settings, then
        // moves on to its results as a run seen from its start does.
        function test_aRunLeftGoingIsShownWhenTheWizardOpensAgain() {
            var rows = 5000;
            var folder = BatchTest.folder + "/shown again";
            var editor = EditorTest.makeEditor("ean-13");
            var processor = editor.makeBatchProcessor();
            // What the barcode kept from before: one PDF, no file chosen.
            processor.settings = { "make-separate-files": false };
            openWizard(processor);
            compare(wizard.exportEachBarcodeToSeparateFile, false);
            wizard.barcodesSourceData = eanRows(rows);
            wizard.exportEachBarcodeToSeparateFile = true;
            wizard.outputDirectory = folder;
            wizard.outputExtensionIndex = formatIndex("eps");
            var steps = EditorTest.undoCount(editor.model);

            // Starting the run stores its settings with the barcode at once, in one step, as Done does.
            wizard.steps.currentIndex = 2;
            compare(step(2).started, true);
            var params = wizard.saveParams();
            compare(EditorTest.savedMap(editor.model)["metadata"]["batch-settings"], params);
            compare(EditorTest.undoCount(editor.model), steps + 1);

            // Escape: the run goes on, and nothing but the program holds its processor any more.
            goBack();
            processor = null;
            gc();
            wait(0);

            var again = editor.makeBatchProcessor();
            verify(again.running === true, "the wizard opened again gets the processor of the run under way");
            bannerSpy.target = again;
            openWizard(again);
            compare(wizard.steps.currentIndex, 2);
            compare(step(2).started, true);
            compare(wizard.exportEachBarcodeToSeparateFile, true);
            compare(wizard.outputDirectory, folder);
            verify(findChild(wizard, "cancelButton").enabled);
            verify(!findChild(wizard, "backButton").enabled);
            tryVerify(function () { return findChild(wizard, "progressBar").value > 0; }, 300000);
            verify(findChild(wizard, "statusLabel").text !== "");

            tryCompare(wizard.steps, "currentIndex", 3, 300000);
            var messages = again.messages;
            compare(messages.filter(function (line) { return line.indexOf(" - EXPORTED TO: ") === 0; }).length,
                    rows);
            compare(messages[messages.length - 1], "Generation finished");
            compare(BatchTest.fileSizes(folder).length, rows);
            compare(bannerSpy.count, 0, "the wizard showed the run's end");

            // Done stores the same settings again: nothing changes.
            wizard.showGeneratedBarcodes = false;
            mouseClick(findChild(wizard, "nextButton"));
            compare(root.unloads, 2);
            wizard.destroy();
            wizard = null;
            wait(0);
            compare(EditorTest.undoCount(editor.model), steps + 1);
            compare(EditorTest.savedMap(editor.model)["metadata"]["batch-settings"], params);

            // The run is over: the next wizard starts afresh, on step 1 with the run's settings.
            openWizard(editor.makeBatchProcessor());
            compare(wizard.steps.currentIndex, 0);
            compare(wizard.outputDirectory, folder);
            verify(!wizard.processor.running);
        }

        // A run left going that ends with no wizard on it asks the window's banner to say so, with its summary.
        function test_theEndOfARunLeftGoingIsAnnounced() {
            var folder = BatchTest.folder + "/announced";
            var barcodes = eanRows(1000);
            // A number too long, which the run shortens and counts as an error.
            barcodes.push(["400638133393400638133393"]);
            makeWizard({ "barcodes": barcodes, "output-directory": folder, "output-format": "png" });
            bannerSpy.target = wizard.processor;
            wizard.steps.currentIndex = 2;
            compare(step(2).started, true);
            goBack();
            tryCompare(bannerSpy, "count", 1, 300000);
            compare(bannerSpy.signalArguments[0][0],
                    "The batch run of 'ean-13' has ended: Generation finished; ERRORS DETECTED: 1");
            compare(BatchTest.fileSizes(folder).length, 1001);
        }

        // A wizard opened while its processor has a run under way follows that run instead of starting one.
        function test_aWizardOpenedOnARunFollowsIt_data() {
            return [
                { "tag": "the run ends", "act": function (wizard, processor) {
                    processor.callback(1, true, "");
                }, "step": 3, "stops": 0, "leaves": 0 },
                { "tag": "Cancel", "act": function (wizard, processor) {
                    mouseClick(findChild(wizard, "cancelButton"));
                }, "step": 2, "stops": 1, "leaves": 1 },
                { "tag": "Go Back", "act": function (wizard, processor) {
                    findChild(wizard, "goBackMenuItem").activated();
                }, "step": 2, "stops": 0, "leaves": 1 }
            ];
        }

        function test_aWizardOpenedOnARunFollowsIt(data) {
            var processor = doubleComponent.createObject(root, { "inner": BatchTest.makeProcessor("ean-13"),
                                                                 "running": true });
            processor.settings = { "barcodes": [["data"], ["4006381333931"]], "output-directory": "/tmp/run" };
            openWizard(processor);
            compare(wizard.steps.currentIndex, 2);
            compare(processor.follows, 1);
            compare(processor.runs, 0);
            compare(wizard.outputDirectory, "/tmp/run");
            var callback = processor.callback;
            callback(0.4, false, "Exporting barcodes...");
            compare(findChild(wizard, "progressBar").value, 0.4);
            compare(findChild(wizard, "statusLabel").text, "Exporting barcodes...");

            data.act(wizard, processor);
            tryCompare(wizard.steps, "currentIndex", data.step);
            compare(processor.stops, data.stops);
            wizard.destroy();
            wizard = null;
            wait(0);
            compare(processor.leaves, data.leaves);
            if (data.leaves > 0)
                verify(processor.leftCallback === callback, "the page names the function it followed with");
            compare(processor.runs, 0);
        }

        function test_failureLinesAreRed_data() {
            return [
                { "tag": "row failed", "line": " - FAILED: Unable to parse this barcode, skipping", "red": true },
                { "tag": "row needed fixing", "line": " - ERROR: Invalid check digit", "red": true },
                { "tag": "run failed", "line": "Error generating barcodes: No barcodes provided", "red": true },
                { "tag": "errors detected", "line": "ERRORS DETECTED: 3", "red": true },
                { "tag": "failed rows counted", "line": "2 of 10 barcodes could not be exported", "red": true },
                { "tag": "row exported", "line": " - EXPORTED TO: /tmp/1.png", "red": false },
                { "tag": "run finished", "line": "Generation finished", "red": false }
            ];
        }

        function test_failureLinesAreRed(data) {
            makeWizard({}, true);
            wizard.processor.messages = ["Processing barcode '1'...", data.line];
            goTo(3);
            var list = findChild(wizard, "resultList");
            tryVerify(function () { return list.itemAtIndex(1) !== null; });
            compare(list.itemAtIndex(1).text, data.line);
            compare(Qt.colorEqual(list.itemAtIndex(1).color, "#B44"), data.red);
            verify(Qt.colorEqual(list.itemAtIndex(0).color, "#666"));
        }

        function test_doneKeepsTheChoiceAndTheParameters() {
            makeWizard({ "barcodes": [["data"], ["4006381333931"]], "output-directory": BatchTest.folder }, true);
            compare(wizard.showGeneratedBarcodes, true);
            goTo(3);
            var check = findChild(wizard, "showGeneratedCheck");
            compare(check.text, "Show generated barcodes when \"Done\" is pressed");
            mouseClick(check);
            compare(wizard.showGeneratedBarcodes, false);
            mouseClick(findChild(wizard, "nextButton"));
            compare(root.unloads, 1);
            verify(wizard.exportFinished);
            var processor = wizard.processor;
            processor.settings = {};
            wizard.destroy();
            wizard = null;
            wait(0);
            compare(EditorTest.settings.get("Batch.ShowGeneratedBacodes", true), false);
            compare(processor.settings["output-directory"], BatchTest.folder);

            makeWizard({});
            compare(wizard.showGeneratedBarcodes, false);
        }

        function test_closingWithoutDoneKeepsTheSettings() {
            makeWizard({ "output-directory": "/tmp/kept" });
            var processor = wizard.processor;
            wizard.outputDirectory = "/tmp/changed";
            wizard.showGeneratedBarcodes = false;
            wizard.destroy();
            wizard = null;
            wait(0);
            compare(processor.settings["output-directory"], "/tmp/kept");
            compare(EditorTest.settings.get("Batch.ShowGeneratedBacodes", true), true);
        }

        function test_outputUrlsKeepHashAndPercent() {
            makeWizard({});
            var url = String(wizard.path2url("/tmp/out #1 100%/sheets.pdf"));
            verify(url.indexOf("file:///tmp/out") === 0, url);
            verify(url.indexOf("%231") > 0, url);
            verify(url.indexOf("100%25") > 0, url);
        }

        function test_stepCaptions() {
            makeWizard({});
            compare(findChild(wizard, "stepLabel0").text, "1. Barcodes");
            compare(findChild(wizard, "stepLabel1").text, "2. Parameters");
            compare(findChild(wizard, "stepLabel2").text, "3. Generation");
            compare(findChild(wizard, "stepLabel3").text, "4. Results");
        }
    }
}
