#!/usr/bin/env python3
"""Writes the small XLSX workbooks that the batch reader tests read, into tests/data/batch/.

Each workbook is built part by part with zipfile so that every feature the reader handles appears on purpose:
shared, rich and inline strings, booleans, errors, formula strings, built-in and custom number formats, dates in
both calendars, system long date and time tags, merged cells, sparse cells and a second, active sheet.
The archives carry a fixed timestamp, so running the script again gives identical files.
"""
import datetime
import os
import zipfile
from xml.sax.saxutils import escape

OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "batch")
STAMP = (2024, 1, 1, 0, 0, 0)

MAIN_NS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG_REL_NS = "http://schemas.openxmlformats.org/package/2006/relationships"
TYPE_BASE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"


def xml_header():
    return '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'


def inline(ref, text, style=None):
    s = f' s="{style}"' if style is not None else ""
    return f'<c r="{ref}" t="inlineStr"{s}><is><t xml:space="preserve">{escape(text)}</t></is></c>'


def shared(ref, index, style=None):
    s = f' s="{style}"' if style is not None else ""
    return f'<c r="{ref}" t="s"{s}><v>{index}</v></c>'


def number(ref, value, style=None):
    s = f' s="{style}"' if style is not None else ""
    return f'<c r="{ref}"{s}><v>{value}</v></c>'


def boolean(ref, value):
    return f'<c r="{ref}" t="b"><v>{1 if value else 0}</v></c>'


def error(ref, text):
    return f'<c r="{ref}" t="e"><v>{escape(text)}</v></c>'


def formula_string(ref, formula, value):
    return f'<c r="{ref}" t="str"><f>{escape(formula)}</f><v>{escape(value)}</v></c>'


def empty(ref, style=1):
    return f'<c r="{ref}" s="{style}"/>'


def row(number_, *cells):
    return f'<row r="{number_}">' + "".join(cells) + "</row>"


def sheet_xml(rows, merges=()):
    body = xml_header() + f'<worksheet xmlns="{MAIN_NS}" xmlns:r="{REL_NS}">'
    body += '<sheetViews><sheetView workbookViewId="0"/></sheetViews><sheetData>' + "".join(rows) + "</sheetData>"
    if merges:
        body += f'<mergeCells count="{len(merges)}">'
        body += "".join(f'<mergeCell ref="{m}"/>' for m in merges) + "</mergeCells>"
    return body + "</worksheet>"


def styles_xml(custom_formats, cell_formats):
    body = xml_header() + f'<styleSheet xmlns="{MAIN_NS}">'
    if custom_formats:
        body += f'<numFmts count="{len(custom_formats)}">'
        body += "".join(f'<numFmt numFmtId="{i}" formatCode="{escape(c, {chr(34): "&quot;"})}"/>'
                        for i, c in custom_formats)
        body += "</numFmts>"
    body += '<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
    body += '<fills count="1"><fill><patternFill patternType="none"/></fill></fills>'
    body += '<borders count="1"><border/></borders>'
    body += '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
    body += f'<cellXfs count="{len(cell_formats)}">'
    body += "".join(f'<xf numFmtId="{f}" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
                    for f in cell_formats)
    return body + "</cellXfs></styleSheet>"


def shared_strings_xml(items):
    body = xml_header() + f'<sst xmlns="{MAIN_NS}" count="{len(items)}" uniqueCount="{len(items)}">'
    for item in items:
        body += item if item.startswith("<si>") else f'<si><t xml:space="preserve">{escape(item)}</t></si>'
    return body + "</sst>"


def write_workbook(name, sheets, active=0, date1904=False, custom_formats=(), cell_formats=(0,), strings=()):
    """sheets: list of (sheet name, sheet XML). Writes tests/data/batch/<name>."""
    overrides = [("/xl/workbook.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"),
                 ("/xl/styles.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"),
                 ("/xl/sharedStrings.xml",
                  "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml")]
    for index in range(len(sheets)):
        overrides.append((f"/xl/worksheets/sheet{index + 1}.xml",
                          "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"))
    content_types = xml_header() + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    content_types += '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    content_types += '<Default Extension="xml" ContentType="application/xml"/>'
    content_types += "".join(f'<Override PartName="{p}" ContentType="{t}"/>' for p, t in overrides) + "</Types>"

    package_rels = xml_header() + f'<Relationships xmlns="{PKG_REL_NS}">'
    package_rels += f'<Relationship Id="rId1" Type="{TYPE_BASE}officeDocument" Target="xl/workbook.xml"/>'
    package_rels += "</Relationships>"

    workbook = xml_header() + f'<workbook xmlns="{MAIN_NS}" xmlns:r="{REL_NS}">'
    workbook += f'<workbookPr date1904="{1 if date1904 else 0}"/>'
    workbook += f'<bookViews><workbookView activeTab="{active}"/></bookViews><sheets>'
    workbook += "".join(f'<sheet name="{escape(n)}" sheetId="{i + 1}" r:id="rId{i + 1}"/>'
                        for i, (n, _) in enumerate(sheets))
    workbook += "</sheets></workbook>"

    workbook_rels = xml_header() + f'<Relationships xmlns="{PKG_REL_NS}">'
    for index in range(len(sheets)):
        # The last sheet is addressed from the package root, as some writers do.
        target = f"/xl/worksheets/sheet{index + 1}.xml" if index == len(sheets) - 1 and index > 0 \
            else f"worksheets/sheet{index + 1}.xml"
        workbook_rels += f'<Relationship Id="rId{index + 1}" Type="{TYPE_BASE}worksheet" Target="{target}"/>'
    count = len(sheets)
    workbook_rels += f'<Relationship Id="rId{count + 1}" Type="{TYPE_BASE}styles" Target="styles.xml"/>'
    workbook_rels += f'<Relationship Id="rId{count + 2}" Type="{TYPE_BASE}sharedStrings" Target="sharedStrings.xml"/>'
    workbook_rels += "</Relationships>"

    parts = [("[Content_Types].xml", content_types), ("_rels/.rels", package_rels), ("xl/workbook.xml", workbook),
             ("xl/_rels/workbook.xml.rels", workbook_rels), ("xl/styles.xml", styles_xml(custom_formats, cell_formats)),
             ("xl/sharedStrings.xml", shared_strings_xml(strings))]
    parts += [(f"xl/worksheets/sheet{i + 1}.xml", xml) for i, (_, xml) in enumerate(sheets)]

    with zipfile.ZipFile(os.path.join(OUT_DIR, name), "w", zipfile.ZIP_DEFLATED) as archive:
        for part, text in parts:
            info = zipfile.ZipInfo(part, STAMP)
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, text.encode("utf-8"))


def serial(moment, date1904):
    base = datetime.datetime(1904, 1, 1) if date1904 else datetime.datetime(1899, 12, 30)
    delta = moment - base
    return repr(delta.days + delta.seconds / 86400)


def basic():
    strings = ["Data", "Name", "Price",
               '<si><r><t xml:space="preserve">Red </t></r><r><rPr><b/></rPr><t>Apple</t></r>'
               '<rPh sb="0" eb="1"><t>ignored</t></rPh></si>']
    custom = [(164, '#,##0.00 "EUR"'), (165, "0.0;(0.0)")]
    # Style index: 0 General, 1 "0.00", 2 "#,##0", 3 "0.00%", 4 custom EUR, 5 custom negative in brackets,
    # 6 "0.00E+00", 7 "# ?/?".
    cell_formats = (0, 2, 3, 10, 164, 165, 11, 12)
    rows = [
        row(1, shared("A1", 0), shared("B1", 1), shared("C1", 2), inline("D1", "Flag")),
        row(2, number("A2", "4006381333931"), shared("B2", 3), number("C2", "12.5", 1), boolean("D2", True)),
        row(3, number("A3", "5901234123457"), inline("B3", "Line 1_x000D_\nLine 2"), number("C3", "1234.5", 2),
            boolean("D3", False)),
        row(4, formula_string("A4", 'CONCAT("ABC","-1")', "ABC-1"), number("B4", "0.30000000000000004"),
            number("C4", "0.125", 3), error("D4", "#N/A")),
        '<row r="5"/>',
        row(6, number("A6", "1234567", 4), number("B6", "-5", 5), number("C6", "3.14159", 6), number("D6", "1.75", 7)),
    ]
    write_workbook("basic.xlsx", [("Items", sheet_xml(rows))], custom_formats=custom, cell_formats=cell_formats,
                   strings=strings)


def dates(name, date1904):
    moment = datetime.datetime(2024, 3, 15, 13, 45, 30)
    value = serial(moment, date1904)
    custom = [(164, "yyyy-mm-dd hh:mm:ss"), (165, r"[$-F800]dddd\,\ mmmm\ dd\,\ yyyy"),
              (166, r"[$-F400]h:mm:ss\ AM/PM")]
    # Style index: 0 General, 1 "mm-dd-yy", 2 custom ISO, 3 system long date, 4 system long time, 5 "d-mmm-yy",
    # 6 "[h]:mm:ss", 7 "h:mm AM/PM".
    cell_formats = (0, 14, 164, 165, 166, 15, 46, 18)
    header = ["data", "short", "iso", "longdate", "longtime", "named", "elapsed", "clock"]
    rows = [
        row(1, *[inline(f"{chr(65 + i)}1", h) for i, h in enumerate(header)]),
        row(2, inline("A2", "x"), number("B2", value, 1), number("C2", value, 2), number("D2", value, 3),
            number("E2", value, 4), number("F2", value, 5), number("G2", "1.5", 6), number("H2", value, 7)),
    ]
    write_workbook(name, [("Dates", sheet_xml(rows))], date1904=date1904, custom_formats=custom,
                   cell_formats=cell_formats)


def merged():
    rows = [
        row(1, inline("A1", "Product list"), empty("B1"), empty("C1")),
        row(2, inline("A2", "Data"), inline("B2", "Name"), inline("C2", "Qty")),
        row(3, number("A3", "4006381333931"), inline("B3", "Pencil"), number("C3", "12")),
        row(4, number("A4", "5901234123457"), inline("B4", "Merged"), empty("C4")),
    ]
    write_workbook("merged.xlsx", [("Sheet1", sheet_xml(rows, ["A1:C1", "B4:C4"]))], cell_formats=(0, 0))


def active():
    first = [row(1, inline("A1", "wrong sheet"))]
    second = [row(1, inline("A1", "data")), row(2, inline("A2", "right sheet"))]
    write_workbook("active.xlsx", [("First", sheet_xml(first)), ("Second", sheet_xml(second))], active=1)


def sparse():
    rows = [
        row(3, inline("C3", "c3")),
        row(7, inline("E7", "e7")),
        '<row r="9"><c t="inlineStr"><is><t>a9</t></is></c><c t="inlineStr"><is><t>b9</t></is></c></row>',
    ]
    write_workbook("sparse.xlsx", [("Sparse", sheet_xml(rows))])


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    basic()
    dates("dates.xlsx", False)
    dates("dates1904.xlsx", True)
    merged()
    active()
    sparse()


if __name__ == "__main__":
    main()
