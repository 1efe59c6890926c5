/*
 * Builds a spreadsheet package with minizip: two small parts that name the one sheet, then the
 * sheet and the shared strings, each swollen by repeating one short element. writePart() streams
 * the repeated text in chunks, so the memory needed here doesn't grow with the size asked for.
 * After a failure the later parts are skipped, but the archive is still closed.
 */
#include "tests/support/swollen_workbook.h"

#include <minizip/zip.h>

#include <QByteArray>
#include <QFile>

namespace testsupport {

namespace {

// One part, its text written a piece at a time: head, then body repeated to about bytes, then tail.
bool writePart(
    zipFile zip, const char* name, const QByteArray& head, const QByteArray& body, const QByteArray& tail, qint64 bytes)
{
    // The closing 1 asks for zip64, which lets a part grow past 4 GiB.
    if (zipOpenNewFileInZip64(zip, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_BEST_SPEED, 1)
        != ZIP_OK)
        return false;
    bool ok = zipWriteInFileInZip(zip, head.constData(), unsigned(head.size())) == ZIP_OK;
    // Whole bodies only, about 1 MiB together, so no element is cut: a body of 50 bytes is
    // repeated 20971 times, to 1048550 bytes. body mustn't be empty, as its size is the divisor.
    const QByteArray chunk = body.repeated(qMax<qsizetype>(1, (1 << 20) / body.size()));
    // Head and tail are counted from the start, so chunks never take the part past bytes: with 100
    // for both, that chunk and a limit of 2500000, two chunks fit and the part ends at 2097200.
    for (qint64 written = head.size() + tail.size(); ok && written + chunk.size() <= bytes; written += chunk.size())
        ok = zipWriteInFileInZip(zip, chunk.constData(), unsigned(chunk.size())) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zip, tail.constData(), unsigned(tail.size())) == ZIP_OK;
    return zipCloseFileInZip(zip) == ZIP_OK && ok;
}

} // namespace

bool writeSwollenWorkbook(const QString& path, qint64 partBytes)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    const QByteArray main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    // With 0 bytes asked for, the body is never written; it is a space because writePart() divides
    // by its size.
    bool ok = writePart(zip, "xl/workbook.xml",
        "<workbook " + main
            + " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
              "<sheets><sheet name=\"Plan\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>",
        " ", "", 0);
    ok = ok
        && writePart(zip, "xl/_rels/workbook.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>",
            " ", "", 0);
    // Every cell names the one shared string, and every row lies within the sheet.
    ok = ok
        && writePart(zip, "xl/worksheets/sheet1.xml", "<worksheet " + main + "><sheetData>",
            "<row><c t=\"s\"><v>0</v></c><c t=\"s\"><v>0</v></c><c t=\"s\"><v>0</v></c></row>",
            "</sheetData></worksheet>", partBytes);
    ok = ok
        && writePart(zip, "xl/sharedStrings.xml", "<sst " + main + ">",
            "<si><t>Task_Name of a task that was never planned</t></si>", "</sst>", partBytes);
    // Closing writes the archive's directory, so its result counts as well.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

} // namespace testsupport
