#pragma once

#include "core/model/shared_record_merge.h"
#include "core/server/record_read.h"
#include "core/text/project_info_text.h"

#include <QString>

#include <functional>

namespace dravik {

class CodePageCheck;

// The program-wide project information of the open project (it belongs to the open project).
extern CProjectInfo& g_projectInfo;

// Record 100004 on the server, and the project's status in the server's project list.

// Fills g_projectInfo from the record, brings its dates up to the plan's span and its status up
// to the server's project list. A record that can't be read gives empty values; one without the
// header gives the defaults of a new text and marks the information modified.
void GetProjectInfo();
// Writes g_projectInfo as the record's text and its status to the project list, each only where it
// differs from what the server holds. True only when both are stored; result, when given, gets the
// server's code of the step that failed (0 when none came back). A locked project is told to the user,
// as is a save stopped after its questions kept meeting other sessions' saves (kSaveStopped); other
// refusals are silent. The modified flag is the callers' to clear, and only after a success. A
// value holding a block's tag (ProjectInfoText::fault) is not sent: kLocalFailure.
// The text is merged block by block, and the status as one more field, with what the server holds now
// against what this session read: the dated notes both sides appended are both kept, a field this
// session did not change keeps the server's value, a field both changed is asked about; afterwards
// g_projectInfo holds what the server holds. Nothing is written when the information could not be
// read (kLocalFailure).
bool SaveProjectInfo(int* result = nullptr);

// The information's entries for a merge, one per block.
RecordEntries projectInfoEntries();

// Takes the user to where a text of the information is typed, the text named by its member.
using ShowProjectInfoField = std::function<void(QString CProjectInfo::*field)>;

// Each text of the information for the code-page question, named as the Project Details sheet
// labels it; showField, when given, takes the user back to it.
void addProjectInfoTexts(CodePageCheck& check, const CProjectInfo& info, const ShowProjectInfoField& showField = {});
// The information's texts as the server keeps them (each character the code page lacks as '?').
void keepStoredForm(CProjectInfo& info);

// The project-information document, or why it could not be read.
RecordRead<QString> GetProjectInfoDocument();
// Writes the document, merged with what another session stored since read (the document as this
// session read it): paragraphs added on both sides are kept, any other change on both sides is
// asked about in words; true on -406, with the code in result. Nothing else is shown but the one box
// of a refusal by another user's lock (kProjectLocked) or of a save stopped after its questions kept
// meeting other sessions' saves (kSaveStopped).
bool SaveProjectInfoDocument(const QString& read, const QString& document, int& result);

} // namespace dravik
