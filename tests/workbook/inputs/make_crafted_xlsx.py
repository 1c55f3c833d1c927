#!/usr/bin/env python3
# Writes the crafted .xlsx packages of the reader's and evaluator's tests:
# small files that once crashed the program or cost it time and memory
# without bound. Run in this folder; the files are kept in the tree.
import zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def package(name, sheet_data, strings=None, prolog="", workbook_prolog="", workbook_part=None):
    parts = {
        "[Content_Types].xml": '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="xml" ContentType="application/xml"/></Types>',
        "xl/workbook.xml": '<?xml version="1.0"?>' + workbook_prolog + (workbook_part or '<workbook xmlns="' + MAIN + '" xmlns:r="' +
                                                                        REL + '"><sheets><sheet name="Crafted" sheetId="1" r:id="rId1"/></sheets></workbook>'),
        "xl/_rels/workbook.xml.rels": '<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>',
        "xl/worksheets/sheet1.xml": '<?xml version="1.0"?>' + prolog + '<worksheet xmlns="' + MAIN + '"><sheetData>' +
        sheet_data + "</sheetData></worksheet>",
    }
    if strings is not None:
        parts["xl/sharedStrings.xml"] = '<sst xmlns="' + MAIN + '">' + "".join("<si><t>" + s + "</t></si>" for s in strings) + "</sst>"
    with zipfile.ZipFile(name, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for part, text in parts.items():
            z.writestr(part, text)


def repeated(root):
    return '<!DOCTYPE ' + root + ' [<!ENTITY e "' + "x" * 20000 + '">]>'


# 20,000 terms: a chain of operators far deeper than any nesting.
package("long-formula.xlsx", '<row r="1"><c r="A1"><f>' + "+".join(["1"] * 20000) + "</f><v>20000</v></c>"
        '<c r="B1"><v>7</v></c></row>')
# A cell opened inside another cell's formula.
package("cell-in-cell.xlsx", '<row r="1"><c r="A1"><f>1<c r="B1">+2</c></f></c></row>')
# An entity of 20,000 characters named 20,000 times: 400 MB, copied again
# and again while a defined name's text or a sheet name is put together.
main_part = '<workbook xmlns="' + MAIN + '" xmlns:r="' + REL + '"><sheets><sheet name="%s" sheetId="1" r:id="rId1"/></sheets>%s</workbook>'
package("entities-name.xlsx", '<row r="1"><c r="A1"><v>1</v></c></row>', workbook_prolog=repeated("workbook"),
        workbook_part=main_part % ("Crafted", '<definedNames><definedName name="Big">' + "&e;" * 20000 + "</definedName></definedNames>"))
package("entities-sheet-name.xlsx", '<row r="1"><c r="A1"><v>1</v></c></row>', workbook_prolog=repeated("workbook"),
        workbook_part=main_part % ("&e;" * 20000, ""))
# One shared string of 32,767 characters named by 10,400 cells: 340 MB of
# copies (the whole sheet of them would be 8 GB).
package("shared-string-copies.xlsx", '<row><c t="s"><v>0</v></c><c t="s"><v>0</v></c><c t="s"><v>0</v></c><c t="s"><v>0</v></c></row>' * 2600,
        strings=["x" * 32767])
# Functions whose arguments drive work or conversions: each must end at
# once. Column B doubles a text down 40 rows: 10 TB uncapped.
first = ["DB(1,0,1E300,1E300)", 'LEN(REPT("",1E9))', "DATE(1,1E300,1)", "WEEKDAY(1,1E300)", 'INDIRECT("R[2147483647]C",FALSE)']
rows = []
for r in range(1, 41):
    cells = '<c r="A%d"><f>%s</f><v>0</v></c>' % (r, first[r - 1].replace('"', "&quot;")) if r <= len(first) else ""
    cells += ('<c r="B1" t="inlineStr"><is><t>abcdefghij</t></is></c>' if r == 1 else
              '<c r="B%d"><f>B%d&amp;B%d</f></c>' % (r, r - 1, r - 1))
    rows.append('<row r="%d">%s</row>' % (r, cells))
package("costly-functions.xlsx", "".join(rows))
