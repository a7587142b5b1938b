import QtQuick 2.15
import QtTest 1.15
import TessaraTest 1.0

// The editor page's four panels over real editors of every symbology: which rows show, what each control writes
// (in the page's unit) and that every write is one undo step.
Item {
    id: root

    // What the editor page offers its panels: the unit of lengths and the popup queue.
    property string unit_name: "mm"
    property real unit_scale: 1.0
    property int unit_precision: 2
    property var shownPopups: []

    function unitName() {
        return unit_name;
    }

    function unitScale() {
        return unit_scale;
    }

    function unitPrecision() {
        return unit_precision;
    }

    function popups() {
        return {
            "show": function (qml, params) {
                root.shownPopups.push({ "qml": qml, "params": params });
            }
        };
    }

    width: 250
    height: 3000

    QtObject {
        id: api

        property QtObject settings: EditorTest.settings
        property QtObject colorConverter: EditorTest.colorConverter
    }

    TestCase {
        id: test

        // The elements of each symbology's documents, as its generator's capabilities give them (the model's
        // element catalogue); "fix" marks a symbology that can fix its data.
        readonly property var catalogue: ({
            "australian-post": ["generator1D", "mainText", "barHeight", "fix"],
            "aztec-code": ["generator2D", "mainTextMultiline", "errorCorrection", "adjustSize"],
            "bc412": ["generator1D", "mainText", "barHeight", "humanReadableText", "simpleText", "fix"],
            "codabar": ["generator1D", "mainText", "lightMarginIndicator", "barHeight", "humanReadableText",
                        "simpleText", "ratio", "startStopCharacters", "startSymbol", "stopSymbol", "fix"],
            "code-128": ["generator1D", "mainText", "lightMarginIndicator", "barHeight", "humanReadableText",
                         "simpleText", "codeSet", "fix"],
            "code-39": ["generator1D", "mainText", "barHeight", "humanReadableText", "simpleText",
                        "startStopCharacters", "checkDigit", "fullAscii", "fix"],
            "code-93": ["generator1D", "mainText", "barHeight", "humanReadableText", "simpleText", "fullAscii", "fix"],
            "datamatrix": ["generator2D", "mainTextMultiline", "adjustSize", "squareSymbol"],
            "databar-expanded": ["generator1D", "barHeight", "humanReadableText", "simpleText", "gs1", "fix"],
            "databar-expanded-stacked": ["generator1D", "barHeight", "humanReadableText", "simpleText", "rowWidth",
                                         "gs1", "fix"],
            "databar-limited": ["generator1D", "mainText", "barHeight", "humanReadableText", "simpleText", "fix"],
            "databar-omnidirectional": ["generator1D", "mainText", "barHeight", "humanReadableText", "simpleText",
                                        "fix"],
            "databar-stacked": ["generator1D", "mainText", "humanReadableText", "simpleText", "fix"],
            "databar-stacked-omnidirectional": ["generator1D", "mainText", "barHeight", "humanReadableText",
                                                "simpleText", "fix"],
            "databar-truncated": ["generator1D", "mainText", "barHeight", "humanReadableText", "simpleText", "fix"],
            "ean-13": ["generator1D", "mainText", "addonText", "addon", "lightMarginIndicator", "distanceToAddon",
                       "barHeight", "humanReadableText", "fix"],
            "ean-8": ["generator1D", "mainText", "lightMarginIndicator", "barHeight", "humanReadableText", "fix"],
            "qr-epc-code": ["generator2D", "mainTextMultiline", "errorCorrection", "adjustSize", "qr", "epc"],
            "gs1-datamatrix": ["generator2D", "adjustSize", "squareSymbol", "gs1", "fix"],
            "gs1-128": ["generator1D", "lightMarginIndicator", "barHeight", "humanReadableText", "simpleText", "gs1",
                        "fix"],
            "isbn-13": ["generator1D", "addon", "lightMarginIndicator", "distanceToAddon", "barHeight",
                        "humanReadableText", "isbn", "fix"],
            "itf-14": ["generator1D", "mainText", "barHeight", "humanReadableText", "humanReadableTextFormat",
                       "simpleText", "ratio", "borderType", "borderWidth", "fix"],
            "i25": ["generator1D", "mainText", "barHeight", "humanReadableText", "simpleText", "ratio", "checkDigit",
                    "fix"],
            "kix": ["generator1D", "mainText", "barHeight", "fix"],
            "ndc": ["generator1D", "mainText", "barHeight", "humanReadableText", "humanReadableTextFormat", "fix"],
            "pdf-417": ["generator2D", "mainTextMultiline", "errorCorrection", "dataColumns"],
            "pharmacode": ["generator1D", "mainText", "barHeight", "humanReadableText", "simpleText", "fix"],
            "qr-code": ["generator2D", "mainTextMultiline", "errorCorrection", "adjustSize", "qr"],
            "qr-vcard-code": ["generator2D", "mainTextMultiline", "errorCorrection", "adjustSize", "qr", "vcard"],
            "royalmail": ["generator1D", "mainText", "barHeight", "fix"],
            "upc-a": ["generator1D", "mainText", "addonText", "addon", "lightMarginIndicator", "barHeight",
                      "humanReadableText", "fix"],
            "upc-e": ["generator1D", "mainText", "barHeight", "humanReadableText", "numberSystem", "fix"],
            "onecode": ["generator1D", "mainText", "barHeight", "fix"],
            "planet": ["generator1D", "mainText", "barHeight", "fix"],
            "postnet": ["generator1D", "mainText", "barHeight", "fix"],
            "qr-wifi-code": ["generator2D", "mainTextMultiline", "errorCorrection", "adjustSize", "qr", "wifi"]
        })

        // Each row of the data panel (outside the GS1 editor) and the elements that make it show.
        readonly property var dataRows: [
            ["data", function (e) { return e.has("mainText") && !e.has("isbn") && !e.has("gs1"); }],
            ["isbn", function (e) { return e.has("isbn"); }],
            ["addon", function (e) { return e.has("addonText"); }],
            ["numberSystem", function (e) { return e.has("numberSystem"); }],
            ["startSymbol", function (e) { return e.has("startSymbol"); }],
            ["stopSymbol", function (e) { return e.has("stopSymbol"); }],
            ["vcard", function (e) { return e.has("vcard"); }],
            ["wifi", function (e) { return e.has("wifi"); }],
            ["epc", function (e) { return e.has("epc"); }],
            ["multilineData", function (e) { return e.has("mainTextMultiline"); }],
            ["fixErrors", function (e) { return e.has("fix"); }]
        ]

        // Each row of the parameters panel and the elements that make it show.
        readonly property var parameterRows: [
            ["hrtTitle", function (e) { return e.has("humanReadableText"); }],
            ["hrtVisible", function (e) { return e.has("humanReadableText"); }],
            ["hrtFont", function (e) { return e.has("humanReadableText"); }],
            ["hrtAutoSize", function (e) { return e.has("humanReadableText"); }],
            ["hrtSize", function (e) { return e.has("humanReadableText"); }],
            ["textBelow", function (e) { return e.has("simpleText") && e.has("humanReadableText"); }],
            ["textDistance", function (e) { return e.has("simpleText") && e.has("humanReadableText"); }],
            ["hrtFormat", function (e) { return e.has("humanReadableTextFormat"); }],
            ["startStopCharacters", function (e) { return e.has("startStopCharacters"); }],
            ["addonTitle", function (e) { return e.has("addon"); }],
            ["addonJustify", function (e) { return e.has("addon"); }],
            ["addonAutoSize", function (e) { return e.has("addon"); }],
            ["addonFont", function (e) { return e.has("addon"); }],
            ["addonSize", function (e) { return e.has("addon"); }],
            ["addonDistance", function (e) { return e.has("distanceToAddon"); }],
            ["encodingTitle", function (e) { return e.has("codeSet") || e.has("checkDigit") || e.has("fullAscii"); }],
            ["codeSet", function (e) { return e.has("codeSet"); }],
            ["checkDigit", function (e) { return e.has("checkDigit"); }],
            ["fullAscii", function (e) { return e.has("fullAscii"); }],
            ["sizeTitle", function (e) { return true; }],
            ["automaticBarHeight", function (e) { return e.has("barHeight"); }],
            ["barHeight", function (e) { return e.has("barHeight"); }],
            ["ratio", function (e) { return e.has("ratio"); }],
            ["rowWidth", function (e) { return e.has("rowWidth"); }],
            ["symbolWidth", function (e) { return e.has("generator2D"); }],
            ["scale", function (e) { return true; }],
            ["twoDTitle", function (e) { return e.has("generator2D"); }],
            ["automaticSetup", function (e) { return e.has("generator2D"); }],
            ["squareSymbol", function (e) { return e.has("squareSymbol"); }],
            ["dataColumns", function (e) { return e.has("dataColumns"); }],
            ["adjustSize", function (e) { return e.has("adjustSize"); }],
            ["errorCorrection", function (e) { return e.has("errorCorrection"); }],
            ["qrMask", function (e) { return e.has("qr"); }],
            ["emptySpaceTitle", function (e) { return e.has("qr"); }],
            ["reserveEmptySpace", function (e) { return e.has("qr"); }],
            ["centerEmptySpace", function (e) { return e.has("qr"); }],
            ["reduceEmptySpace", function (e) { return e.has("qr"); }],
            ["otherTitle", function (e) { return e.has("lightMarginIndicator") || e.has("borderType"); }],
            ["lightMarginIndicator", function (e) { return e.has("lightMarginIndicator"); }],
            ["borderType", function (e) { return e.has("borderType"); }],
            ["borderWidth", function (e) { return e.has("borderWidth"); }],
            ["outputTitle", function (e) { return true; }],
            ["widthAdjustment", function (e) { return e.has("generator1D"); }],
            ["dpi", function (e) { return true; }],
            ["colorFront", function (e) { return true; }],
            ["colorBack", function (e) { return true; }],
            ["customer", function (e) { return true; }],
            ["comments", function (e) { return true; }]
        ]

        function elementsOf(symbology) {
            const names = catalogue[symbology];
            return {
                "has": function (name) {
                    return names.indexOf(name) >= 0;
                }
            };
        }

        function makePanel(file, editor) {
            const component = Qt.createComponent("qrc:/qml/Editor/" + file);
            verify(component.status === Component.Ready, component.errorString());
            const panel = component.createObject(root, { "editor": editor, "model": editor.model, "width": 250,
                                                         "height": 3000 });
            verify(panel !== null);
            return panel;
        }

        function row(panel, name) {
            const item = findChild(panel, name);
            verify(item !== null, "no row " + name);
            return item;
        }

        function setUnit(index) {
            root.unit_name = ["points", "mm", "cm", "inches"][index];
            root.unit_scale = [72 / 25.4, 1, 0.1, 0.0393701][index];
            root.unit_precision = [1, 2, 3, 3][index];
        }

        // Types a number into a numeric field and confirms it, as a user does.
        function enterNumber(numericRow, text) {
            const field = numericRow.field;
            field.forceActiveFocus();
            field.selectAll();
            keyClick(Qt.Key_Delete);
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i]);
            keyClick(Qt.Key_Return);
        }

        function typeText(field, text) {
            field.forceActiveFocus();
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i]);
        }

        name: "EditorPanels"
        when: windowShown

        function init() {
            setUnit(1);
            root.shownPopups = [];
            EditorTest.settings.set("ShowCropMarksUI", false);
        }

        function cleanup() {
            EditorTest.releaseEditors();
        }

        function test_catalogueCoversEverySymbology() {
            const ids = EditorTest.symbologies;
            compare(ids.length, 36);
            for (let i = 0; i < ids.length; ++i)
                verify(catalogue[ids[i]] !== undefined, ids[i]);
        }

        function test_rowsShowForTheElements_data() {
            return EditorTest.symbologies.map(function (id) {
                return { "tag": id, "symbology": id };
            });
        }

        function test_rowsShowForTheElements(data) {
            const editor = EditorTest.makeEditor(data.symbology);
            const e = elementsOf(data.symbology);

            const dataPanel = makePanel("PanelData.qml", editor);
            const gs1Editor = row(dataPanel, "gs1");
            compare(gs1Editor.visible, e.has("gs1"), "GS1 editor");
            compare(row(gs1Editor, "fixErrors").visible, e.has("gs1"), "GS1 fix errors");
            const content = row(dataPanel, "content");
            compare(content.visible, !e.has("gs1"), "content");
            if (!e.has("gs1")) {
                for (let i = 0; i < dataRows.length; ++i)
                    compare(row(content, dataRows[i][0]).visible, dataRows[i][1](e), "data row " + dataRows[i][0]);
            }
            dataPanel.destroy();

            const parameters = makePanel("PanelAppearance.qml", editor);
            for (let j = 0; j < parameterRows.length; ++j) {
                compare(row(parameters, parameterRows[j][0]).visible, parameterRows[j][1](e),
                        "parameter row " + parameterRows[j][0]);
            }
            parameters.destroy();
        }

        function test_lengthsWriteMillimetresFromTheUnit_data() {
            return [
                { "tag": "bar height in mm", "unit": 1, "row": "barHeight", "element": "barHeight",
                  "property": "barHeight", "typed": "30.5", "stored": 30.5 },
                { "tag": "bar height in inches", "unit": 3, "row": "barHeight", "element": "barHeight",
                  "property": "barHeight", "typed": "1.000", "stored": 1 / 0.0393701 },
                { "tag": "bar height in points", "unit": 0, "row": "barHeight", "element": "barHeight",
                  "property": "barHeight", "typed": "72.0", "stored": 25.4 },
                { "tag": "bar height in cm", "unit": 2, "row": "barHeight", "element": "barHeight",
                  "property": "barHeight", "typed": "4.125", "stored": 41.25 },
                { "tag": "width adjustment in inches", "unit": 3, "row": "widthAdjustment", "element": "generator1D",
                  "property": "widthAdjustment", "typed": "0.01000", "stored": 0.01 / 0.0393701 },
                { "tag": "scale in percent", "unit": 1, "row": "scale", "element": "",
                  "property": "scale", "typed": "150.0", "stored": 1.5 },
                { "tag": "resolution in dpi", "unit": 3, "row": "dpi", "element": "",
                  "property": "dpi", "typed": "600.0", "stored": 600 },
                { "tag": "add-on distance in bars", "unit": 1, "row": "addonDistance", "element": "distanceToAddon",
                  "property": "distance", "typed": "12", "stored": 12 },
                { "tag": "font size in points", "unit": 3, "row": "addonSize", "element": "addon",
                  "property": "fontSize", "typed": "8.5", "stored": 8.5 }
            ];
        }

        function test_lengthsWriteMillimetresFromTheUnit(data) {
            setUnit(data.unit);
            const editor = EditorTest.makeEditor("ean-13");
            const model = editor.model;
            model.barHeight.automaticBarHeight = false;
            model.addon.autoSize = false;
            const panel = makePanel("PanelAppearance.qml", editor);
            const target = data.element === "" ? model : model[data.element];
            const before = EditorTest.undoCount(model);

            enterNumber(row(panel, data.row), data.typed);

            fuzzyCompare(target[data.property], data.stored, 1e-6);
            compare(EditorTest.undoCount(model), before + 1);
            panel.destroy();
        }

        function test_lengthFieldShowsTheUnit() {
            setUnit(3);
            const editor = EditorTest.makeEditor("ean-13");
            editor.model.barHeight.automaticBarHeight = false;
            editor.model.barHeight.barHeight = 25.4;
            const panel = makePanel("PanelAppearance.qml", editor);
            const barHeight = row(panel, "barHeight");
            compare(barHeight.units, "inches");
            compare(barHeight.field.text, "1.000");
            fuzzyCompare(barHeight.to, 100 * 0.0393701, 1e-9);
            // Text is refused and the value stays.
            enterNumber(barHeight, "abc");
            fuzzyCompare(editor.model.barHeight.barHeight, 25.4, 1e-9);
            compare(barHeight.field.text, "1.000");
            panel.destroy();
        }

        function test_controlsWriteTheirProperty_data() {
            return [
                { "tag": "show text", "row": "hrtVisible", "element": "humanReadableText", "property": "visible" },
                { "tag": "light margin", "row": "lightMarginIndicator", "element": "lightMarginIndicator",
                  "property": "enabled" },
                { "tag": "automatic bar height", "row": "automaticBarHeight", "element": "barHeight",
                  "property": "automaticBarHeight" },
                { "tag": "justify add-on", "row": "addonJustify", "element": "addon", "property": "justify" }
            ];
        }

        function test_controlsWriteTheirProperty(data) {
            const editor = EditorTest.makeEditor("ean-13");
            const model = editor.model;
            const panel = makePanel("PanelAppearance.qml", editor);
            const check = row(panel, data.row);
            const was = model[data.element][data.property];
            const before = EditorTest.undoCount(model);

            mouseClick(check);

            compare(model[data.element][data.property], !was);
            compare(check.checked, !was);
            compare(EditorTest.undoCount(model), before + 1);
            model.undo.undo();
            compare(check.checked, was);
            panel.destroy();
        }

        function test_comboWritesTheIndex() {
            const editor = EditorTest.makeEditor("code-128");
            const model = editor.model;
            const panel = makePanel("PanelAppearance.qml", editor);
            const combo = row(panel, "codeSet").combo;
            compare(combo.model.length, model.codeSet.list.length);
            compare(combo.currentIndex, model.codeSet.index);
            const before = EditorTest.undoCount(model);
            const start = model.codeSet.index;

            combo.forceActiveFocus();
            keyClick(start + 1 < model.codeSet.list.length ? Qt.Key_Down : Qt.Key_Up);

            verify(model.codeSet.index !== start);
            compare(combo.currentIndex, model.codeSet.index);
            compare(EditorTest.undoCount(model), before + 1);
            panel.destroy();
        }

        function test_dataFieldTypingIsOneUndoStep() {
            const editor = EditorTest.makeEditor("code-128");
            const model = editor.model;
            const panel = makePanel("PanelData.qml", editor);
            const field = row(panel, "data").field;
            const start = model.mainText.text;
            compare(field.text, start);

            typeText(field, "XYZ");

            compare(model.mainText.text, start + "XYZ");
            compare(EditorTest.undoCount(model), 1);
            model.undo.undo();
            compare(model.mainText.text, start);
            compare(field.text, start);
            panel.destroy();
        }

        function test_multilineDataOfFieldTemplates_data() {
            // The encoded texts as each template's generator writes them from its fields.
            return [
                { "tag": "wi-fi", "symbology": "qr-wifi-code", "element": "wifi", "property": "ssid",
                  "value": "Zyx Home", "encoded": "WIFI:S:Zyx Home;" },
                { "tag": "payment", "symbology": "qr-epc-code", "element": "epc", "property": "receiver",
                  "value": "Jane Zyx", "encoded": "\nJane Zyx\n" },
                { "tag": "contact card", "symbology": "qr-vcard-code", "element": "vcard", "property": "lastName",
                  "value": "Zyx", "encoded": "N:Zyx;" }
            ];
        }

        // The row shows what the symbol encodes, follows every change of the fields and takes no typing.
        function test_multilineDataOfFieldTemplates(data) {
            const editor = EditorTest.makeEditor(data.symbology);
            const model = editor.model;
            const panel = makePanel("PanelData.qml", editor);
            const area = findChild(row(panel, "multilineData"), "multilineText");
            verify(area !== null);
            verify(area.readOnly);
            compare(area.text, editor.encodedText);

            model[data.element][data.property] = data.value;
            verify(area.text.indexOf(data.encoded) >= 0, area.text);
            compare(area.text, editor.encodedText);
            model.undo.undo();
            verify(area.text.indexOf(data.encoded) < 0, area.text);

            const steps = EditorTest.undoCount(model);
            const stored = model.mainTextMultiline.text;
            const shown = area.text;
            typeText(area, "XYZ");
            compare(area.text, shown);
            compare(model.mainTextMultiline.text, stored);
            compare(EditorTest.undoCount(model), steps);
            panel.destroy();
        }

        function test_multilineDataOfPlainCodesIsEditable() {
            const editor = EditorTest.makeEditor("qr-code");
            const model = editor.model;
            const panel = makePanel("PanelData.qml", editor);
            const area = findChild(row(panel, "multilineData"), "multilineText");
            verify(!area.readOnly);
            const start = model.mainTextMultiline.text;
            area.cursorPosition = area.length;
            typeText(area, "XYZ");
            compare(model.mainTextMultiline.text, start + "XYZ");
            compare(editor.encodedText, start + "XYZ");
            panel.destroy();
        }

        function test_qrOptions() {
            const editor = EditorTest.makeEditor("qr-code");
            const qr = editor.model.qr;
            const panel = makePanel("PanelAppearance.qml", editor);
            const mask = row(panel, "qrMask");
            compare(mask.title, "Mask");
            verify(qr.bitMasks.length > 1);
            compare(mask.combo.count, qr.bitMasks.length);
            compare(mask.combo.currentIndex, qr.bitMask);
            compare(row(panel, "emptySpaceTitle").text, "Empty Space");

            const reserve = row(panel, "reserveEmptySpace");
            const reduce = row(panel, "reduceEmptySpace");
            compare(reserve.text, "Empty space in the middle");
            compare(reduce.title, "Reduce it by");
            compare(reduce.units, "mod");
            verify(!qr.reserveEmptySpace);
            verify(!reduce.enabled);
            verify(!row(panel, "centerEmptySpace").enabled);
            verify(!row(panel, "qrTutorial").visible);

            mouseClick(reserve);
            verify(qr.reserveEmptySpace);
            verify(reduce.enabled);
            verify(row(panel, "centerEmptySpace").enabled);
            verify(row(panel, "qrTutorial").visible);

            const steps = EditorTest.undoCount(editor.model);
            enterNumber(reduce, "178");
            compare(qr.reduceEmptySpace, 4);
            compare(EditorTest.undoCount(editor.model), steps);
            enterNumber(reduce, "177");
            compare(qr.reduceEmptySpace, 177);
            compare(EditorTest.undoCount(editor.model), steps + 1);
            panel.destroy();
        }

        function test_automaticSetupSwitchesTheChoices() {
            const editor = EditorTest.makeEditor("datamatrix");
            const model = editor.model;
            const panel = makePanel("PanelAppearance.qml", editor);
            model.generator2D.automaticSetup = true;
            verify(row(panel, "squareSymbol").enabled);
            verify(!row(panel, "adjustSize").enabled);
            model.generator2D.automaticSetup = false;
            verify(!row(panel, "squareSymbol").enabled);
            verify(row(panel, "adjustSize").enabled);
            panel.destroy();
        }

        function test_noHumanReadableText_data() {
            return [{ "tag": "kix", "symbology": "kix" }, { "tag": "qr-code", "symbology": "qr-code" }];
        }

        function test_noHumanReadableText(data) {
            const editor = EditorTest.makeEditor(data.symbology);
            const panel = makePanel("PanelAppearance.qml", editor);
            const names = ["hrtTitle", "hrtVisible", "hrtFont", "hrtAutoSize", "hrtSize", "hrtFormat", "textBelow"];
            for (let i = 0; i < names.length; ++i)
                verify(!row(panel, names[i]).visible, names[i]);
            panel.destroy();
        }

        function test_textSwitchedOffDisablesItsRows() {
            const editor = EditorTest.makeEditor("itf-14");
            const panel = makePanel("PanelAppearance.qml", editor);
            editor.model.humanReadableText.visible = false;
            const names = ["hrtFont", "hrtAutoSize", "hrtSize", "textBelow", "textDistance", "hrtFormat"];
            for (let i = 0; i < names.length; ++i)
                verify(!row(panel, names[i]).enabled, names[i]);
            panel.destroy();
        }

        function test_colorSwatchOpensTheDialog() {
            const editor = EditorTest.makeEditor("ean-13");
            const panel = makePanel("PanelAppearance.qml", editor);
            const well = findChild(row(panel, "colorBack"), "well");
            mouseClick(well);
            compare(root.shownPopups.length, 1);
            const shown = root.shownPopups[root.shownPopups.length - 1];
            compare(shown.qml, "Editor/ColorPopup.qml");
            compare(shown.params.name, "back");
            compare(shown.params.color, editor.model.colorBack);
            compare(shown.params.editor, editor);
            panel.destroy();
        }

        function test_colorDialogStoresCmykInOneStep() {
            const editor = EditorTest.makeEditor("ean-13");
            const model = editor.model;
            model.colorFront.setRgb(1, 0, 0, 1);
            verify(model.colorFront.isRgb);
            const before = EditorTest.undoCount(model);
            const component = Qt.createComponent("qrc:/qml/Editor/ColorPopup.qml");
            verify(component.status === Component.Ready, component.errorString());
            const popup = component.createObject(root, { "name": "front", "color": model.colorFront,
                                                         "editor": editor });
            verify(popup !== null);
            tryCompare(popup, "opened", true);

            const cyan = findChild(popup.contentItem, "sliderCyan");
            verify(cyan !== null);
            enterNumber(cyan, "40.0");
            verify(!popup.rgbMode);
            mouseClick(findChild(popup.contentItem, "colorOk"));
            tryCompare(popup, "visible", false);

            compare(EditorTest.undoCount(model), before + 1);
            verify(!model.colorFront.isRgb);
            const parts = EditorTest.savedMap(model)["color-front"]["color"].split(";");
            compare(parts.length, 5);
            fuzzyCompare(Number(parts[0]), 0.4, 1e-4);
            compare(Number(parts[4]), 1);
            popup.destroy();
        }

        function test_customTexts() {
            const editor = EditorTest.makeEditor("ean-13");
            const model = editor.model;
            const panel = makePanel("PanelTexts.qml", editor);
            compare(panel.list.count, 0);
            verify(row(panel, "noTexts").visible);
            compare(row(panel, "noTexts").text, "No texts (yet)");
            verify(!row(panel, "variables").enabled);
            verify(!row(panel, "offsetH").enabled);
            verify(!row(panel, "width").enabled);
            verify(panel.variables.indexOf("{main}") >= 0);
            verify(panel.variables.indexOf("{addon}") >= 0);
            verify(panel.variables.indexOf("{isbn}") < 0);

            mouseClick(row(panel, "textsAdd"));
            compare(panel.list.count, 1);
            tryCompare(panel.list, "currentIndex", 0);
            tryVerify(function () { return panel.textField.textArea.activeFocus; });
            compare(panel.textField.textArea.selectedText, "Sample text");
            // The new text's family need not be installed: the box shows the family the text is drawn in.
            const fontCombo = findChild(row(panel, "font"), "fontFamily").combo;
            const used = editor.fontFamilyUsed(panel.current.fontFamily);
            verify(used !== "");
            verify(editor.fonts.indexOf(used) >= 0, used);
            compare(fontCombo.currentText, used);
            verify(!row(panel, "noTexts").visible);
            verify(row(panel, "variables").enabled);
            compare(EditorTest.undoCount(model), 1);

            // The variables' menu appends the chosen one to the text.
            panel.appendVariable("{main}");
            compare(model.texts.data(model.texts.index(0, 0), 257), "Sample text{main}");

            // Width only for word wrap.
            const width = row(panel, "width");
            verify(!width.enabled);
            const lineMode = row(panel, "lineMode").combo;
            lineMode.forceActiveFocus();
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Down);
            compare(panel.current.lineMode, 2);
            verify(width.enabled);

            // A length of the row is written in millimetres, one step per write.
            setUnit(2);
            const steps = EditorTest.undoCount(model);
            enterNumber(row(panel, "offsetV"), "1.500");
            fuzzyCompare(panel.current.offsetV, 15, 1e-9);
            compare(EditorTest.undoCount(model), steps + 1);

            // The minus button removes the row; undo brings it back.
            mouseClick(row(panel, "textsRemove"));
            compare(panel.list.count, 0);
            model.undo.undo();
            compare(panel.list.count, 1);
            panel.destroy();
        }

        function test_variablesFollowTheSymbology_data() {
            return [
                { "tag": "isbn-13", "symbology": "isbn-13", "variables": ["{main}", "{isbn}", "{price}", "{addon}"] },
                { "tag": "gs1-128", "symbology": "gs1-128", "variables": ["{main}"] },
                { "tag": "qr-code", "symbology": "qr-code", "variables": ["{main}"] },
                { "tag": "gs1-datamatrix", "symbology": "gs1-datamatrix", "variables": ["{main}"] }
            ];
        }

        function test_variablesFollowTheSymbology(data) {
            const editor = EditorTest.makeEditor(data.symbology);
            const panel = makePanel("PanelTexts.qml", editor);
            compare(panel.variables, data.variables);
            panel.destroy();
        }

        function test_gs1Editor() {
            const editor = EditorTest.makeEditor("gs1-128");
            const model = editor.model;
            const panel = makePanel("PanelData.qml", editor);
            const list = row(panel, "gs1List");
            const rows = list.count;
            verify(rows > 0);
            verify(!row(panel, "gs1Appid").enabled);

            mouseClick(row(panel, "gs1Add"));
            compare(list.count, rows + 1);
            tryCompare(list, "currentIndex", 0);
            tryVerify(function () { return row(panel, "gs1Appid").field.activeFocus; });
            typeText(row(panel, "gs1Appid").field, "10");
            compare(model.gs1.data(model.gs1.index(0, 0), 257), "10");
            compare(EditorTest.undoCount(model) >= 2, true);

            list.forceActiveFocus();
            keyClick(Qt.Key_Delete);
            compare(list.count, rows);
            panel.destroy();
        }

        function test_gs1ErrorShowsOnce() {
            const editor = EditorTest.makeEditor("gs1-128");
            const model = editor.model;
            const panel = makePanel("PanelData.qml", editor);
            const gs1 = row(panel, "gs1");
            gs1.list.currentIndex = 0;
            // GS1 check digit (mod 10) of 9889876543210 is 6: a 7 is wrong.
            gs1.current.data = "98898765432107";
            verify(model.needsFixing);
            const status = row(gs1, "gs1Status");
            tryVerify(function () { return status.visible; });
            compare(status.text, "Error: " + gs1.current.status);
            compare(model.problem, gs1.current.status);
            verify(!row(gs1, "problem").visible);
            verify(row(gs1, "fixErrors").enabled);

            // Without a current row the problem is told by the fix row.
            gs1.list.currentIndex = -1;
            verify(!status.visible);
            verify(row(gs1, "problem").visible);
            panel.destroy();
        }

        function test_cropMarkRowsFollowTheSetting() {
            const editor = EditorTest.makeEditor("ean-13");
            const panel = makePanel("PanelMarks.qml", editor);
            verify(!row(panel, "cropMarks").visible);
            verify(!row(panel, "cropMarkLength").visible);
            EditorTest.settings.set("ShowCropMarksUI", true);
            verify(row(panel, "cropMarks").visible);
            verify(row(panel, "cropMarkLength").visible);
            verify(!row(panel, "cropMarkLength").enabled);
            mouseClick(row(panel, "cropMarks"));
            verify(editor.model.marks.cropMarks);
            verify(row(panel, "cropMarkLength").enabled);
            panel.destroy();
        }

        function test_marksEnableByTheirSwitch() {
            const editor = EditorTest.makeEditor("ean-13");
            const marks = editor.model.marks;
            const panel = makePanel("PanelMarks.qml", editor);
            verify(!row(panel, "borderWidth").enabled);
            verify(!row(panel, "borderFollowsCanvas").enabled);
            mouseClick(row(panel, "border"));
            verify(marks.border);
            verify(row(panel, "borderWidth").enabled);
            verify(!row(panel, "borderFollowsCanvas").enabled);
            mouseClick(row(panel, "canvas"));
            verify(row(panel, "borderFollowsCanvas").enabled);
            verify(!row(panel, "borderCanvasPadding").enabled);
            mouseClick(row(panel, "borderFollowsCanvas"));
            verify(row(panel, "borderCanvasPadding").enabled);

            setUnit(3);
            enterNumber(row(panel, "canvasWidth"), "2.000");
            fuzzyCompare(marks.canvasWidth, 2 / 0.0393701, 1e-6);
            panel.destroy();
        }
    }
}
