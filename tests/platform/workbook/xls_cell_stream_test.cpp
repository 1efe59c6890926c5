// The reader program's answer: every kind of cell comes back as it went, and an answer that breaks
// the grammar or the caps in any way is refused whole.
#include <gtest/gtest.h>

#include "platform/workbook/xls_cell_stream.h"

namespace dravik::workbook {
namespace {

TEST(XlsCellStream, EveryKindOfCellComesBack)
{
    const QList<Cell> cells{ Cell::ofNumber(0.1), Cell::ofNumber(-3e300),
        Cell::ofText(QString::fromUtf8("Grüße\n \"x\"")), Cell::ofText(QString()),
        Cell::ofDate(QDateTime(QDate(2026, 3, 9), QTime(13, 5, 7))), Cell::ofBoolean(true), Cell::ofBoolean(false),
        Cell::ofError("#N/A"), Cell::unreadable() };
    QByteArray stream = XlsCellStream::header();
    for (int i = 0; i < cells.size(); ++i)
        stream += XlsCellStream::cell(i + 1, 49, cells[i]);
    stream += XlsCellStream::end(cells.size());
    ReadLimits limits;
    limits.maxColumns = 49;
    QString error;
    const std::optional<Sheet> sheet = XlsCellStream::parse(stream, limits, &error);
    ASSERT_TRUE(sheet) << error.toStdString();
    for (int i = 0; i < cells.size(); ++i)
        EXPECT_EQ(sheet->cell(i + 1, 49), cells[i]) << i;

    EXPECT_FALSE(XlsCellStream::parse(
        XlsCellStream::header() + XlsCellStream::failure(QStringLiteral("the file is damaged")), limits, &error));
    EXPECT_EQ(error, QLatin1String("the file is damaged"));
}

TEST(XlsCellStream, ABrokenAnswerIsRefused)
{
    ReadLimits limits;
    limits.maxRows = 10;
    limits.maxColumns = 5;
    const QByteArray head = XlsCellStream::header();
    const QByteArray a1 = "C 1 1 S 4\nTask\n";
    const char* const streams[] = {
        "",
        "XLSCELLS 2\nEND 0\n",
        "XLSCELLS 1\n", // no end
        "XLSCELLS 1\nC 1 1 S 4\nTask\n", // cut off before the end
        "XLSCELLS 1\nEND 1\n", // count differs
        "XLSCELLS 1\nEND 0\nC 1 1 S 1\nx\n", // something after the end
        "XLSCELLS 1\nC 11 1 N 1\n1\nEND 1\n", // row beyond the limit
        "XLSCELLS 1\nC 1 6 N 1\n1\nEND 1\n", // column beyond the limit
        "XLSCELLS 1\nC 0 1 N 1\n1\nEND 1\n",
        "XLSCELLS 1\nC -1 1 N 1\n1\nEND 1\n",
        "XLSCELLS 1\nC 01 1 N 1\n1\nEND 1\n",
        "XLSCELLS 1\nC 1 1 N 1\n1\nC 1 1 N 1\n2\nEND 2\n", // the same cell twice
        "XLSCELLS 1\nC 1 1 S 99999999999\nx\nEND 1\n", // a length beyond the cap
        "XLSCELLS 1\nC 1 1 S 5\nTask\nEND 1\n", // length past the value
        "XLSCELLS 1\nC 1 1 S 3\nTask\nEND 1\n",
        "XLSCELLS 1\nC 1 1 N 3\nabc\nEND 1\n",
        "XLSCELLS 1\nC 1 1 N 3\ninf\nEND 1\n",
        "XLSCELLS 1\nC 1 1 D 10\n2026-13-01\nEND 1\n",
        "XLSCELLS 1\nC 1 1 B 1\n2\nEND 1\n",
        "XLSCELLS 1\nC 1 1 U 1\nx\nEND 1\n",
        "XLSCELLS 1\nC 1 1 Q 1\nx\nEND 1\n",
        "XLSCELLS 1\nC 1 1  S 1\nx\nEND 1\n",
        "XLSCELLS 1\nFAIL 0\n\n",
        "XLSCELLS 1\nFAIL 3\nbad\nEND 0\n",
    };
    for (const char* text : streams) {
        QString error;
        EXPECT_FALSE(XlsCellStream::parse(QByteArray(text), limits, &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
    }
    EXPECT_TRUE(XlsCellStream::parse(head + a1 + "END 1\n", limits, nullptr));
}

} // namespace
} // namespace dravik::workbook
