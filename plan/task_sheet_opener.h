#pragma once

#include "core/text/resource_text.h"

#include <QChar>
#include <QList>

#include <optional>

class QWidget;

namespace dravik {

class COpenProject;
class Session;

// Opens the task sheet for a plan-grid row of the project (row and column as the grid numbers them, the first task
// row being 1) and carries what the user confirms into the plan. rates is the plan view's resource
// list; when it is empty the list is read again, and when it can't be read the sheet leaves the
// task's resources alone. typedKeys holds the keys typed after the key or double click that opened
// the sheet: they reach the sheet's name (its focused field, after a double click) once it has the
// keyboard, and those typed after the key that closes the sheet stay held for the caller to hand on.
// True when the plan changed.
class CTypeAhead;
bool OpenTaskSheet(COpenProject& project, const Session& session, QWidget* parent, int row, int column,
    std::optional<QChar> typed, const QList<ResourceRateRecord>& rates, CTypeAhead* typedKeys = nullptr);

} // namespace dravik
