#pragma once

#include "platform/workbook/workbook_reader.h"

#include <QString>

#include <optional>

namespace dravik::workbook {

// What the .xls reader program may cost before it is stopped. The library it reads with has been
// seen to crash, loop and allocate without end on crafted files, so it never runs in our process.
struct ChildLimits {
    qint64 memoryBytes = 512LL * 1024 * 1024; // address space
    int cpuSeconds = 5;
    int wallMilliseconds = 15000;
    qint64 outputBytes = 32LL * 1024 * 1024;
};

// The reader program shipped beside the program (in the build tree and in an installation alike).
QString XlsReaderProgram();

// Reads the first worksheet of an .xls file in program, started under limits with the file, the
// rows and the columns to read as its arguments, and its answer (XlsCellStream) read under the
// caps. Whatever the program does besides answering well (crash, run past a limit, answer
// garbage) gives nullopt with a reason.
std::optional<Sheet> ReadXlsInChild(const QString& program, const QString& path, QString* error,
    const ReadLimits& limits, const ChildLimits& childLimits = {});

} // namespace dravik::workbook
