#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "core/text/tagged_text.h"

namespace dravik {

// The project's descriptive information (record 100004), held program-wide.
struct CProjectInfo {
    QString id;
    QString name;
    QString type;
    QString scope;
    QString purpose;
    QString assumptions;
    QString status; // from the server's project list, not from the text
    QString otherInfo;
    QString defectProject;
    int minTeamSize = 0;
    int maxTeamSize = 0;
    QString contract;
    QString customer;
    int personMonths = 0;
    double budget = 0.0;
    QDateTime start;
    QDateTime end;
    bool modified = false; // not in the text

    bool operator==(const CProjectInfo&) const = default;
};

// The project-information text: "<PROJECT_INFO>\n" followed, without separators, by sixteen
// "<[TAG]>value<[TAG_END]>" blocks in a fixed order (the maximum team size before the minimum).
// Values may span lines.
class ProjectInfoText {
public:
    static constexpr int kBlockCount = 16;
    // The new-project wizard leaves out the defect-tracking block.
    static constexpr int kWizardBlockCount = 15;

    static QString format(const CProjectInfo& info, int blockCount = kBlockCount);
    // The first text field that holds one of the blocks' tags ("<[NAME]>", "<[NAME_END]>", ...): a
    // value is cut at its end tag, so the format can't carry them. Nothing when every value reads
    // back as it is.
    static std::optional<TextFault> fault(const CProjectInfo& info);

    // Whether the text starts with the header line exactly.
    static bool hasHeader(const QString& text);

    // Reads the blocks of a text with the header into info. Each block is looked for only after
    // the block read before it; a block that is missing leaves its field as it was, except the
    // id, which then becomes project. When info still holds another project's values they are
    // cleared first, so nothing carries over from one project to the next. False without the header
    // (info untouched).
    static bool parse(const QString& text, const QString& project, CProjectInfo& info);

    // What the information is when the record can't be read: empty texts, team sizes 1.
    static CProjectInfo unreadDefaults(const QString& project);
    // What a record without the header gets: "None" for assumptions, other information, scope,
    // purpose and customer, and modified set so that the next save stores it.
    static CProjectInfo headerlessDefaults(const QString& project);

    // Brings the stored dates up to the plan's span.
    static void applyPlanSpan(CProjectInfo& info, const QDateTime& planStart, const QDateTime& planEnd);
};

} // namespace dravik
