/*
 * Converts a project's descriptive data to a headed run of tagged blocks and back, and supplies
 * the values used when there is no such text. Reading moves forward through a shrinking remainder,
 * so the order of the reads has to match the order in which the blocks are written. Parsing
 * updates an existing record instead of building a new one, which is why it first checks whose
 * values that record holds. Plan dates are merged in by a separate step that may change the stored
 * start and end.
 */
#include "core/text/project_info_text.h"

#include "core/text/tagged_text.h"

#include <optional>

namespace dravik {

namespace {

const QString kHeader = QStringLiteral("<PROJECT_INFO>\n");

QString open(const char* tag)
{
    return QStringLiteral("<[") + QLatin1String(tag) + QStringLiteral("]>");
}

QString close(const char* tag)
{
    return QStringLiteral("<[") + QLatin1String(tag) + QStringLiteral("_END]>");
}

QString block(const char* tag, const QString& value)
{
    return open(tag) + value + close(tag);
}

// Cuts the next block's value out of the remaining text; nullopt when either tag is missing.
std::optional<QString> take(QString& remaining, const char* tag)
{
    const QString openTag = open(tag);
    const QString closeTag = close(tag);
    // Both tags are searched from the start of the remainder, and an end tag in front of the
    // opening one counts as missing. A failure leaves remaining untouched, so one absent block
    // doesn't stop the later ones from being read.
    const qsizetype at = remaining.indexOf(openTag);
    const qsizetype endAt = remaining.indexOf(closeTag);
    if (at < 0 || endAt < 0 || endAt < at + openTag.size())
        return std::nullopt;
    QString value = remaining.mid(at + openTag.size(), endAt - at - openTag.size());
    // Skipped text is lost along with the block. If TYPE stood before NAME, taking NAME would cut
    // TYPE away and the type would keep its old value.
    remaining = remaining.mid(endAt + closeTag.size());
    return value;
}

// A stored 0 (or less) is an unset date, which the format writes as 0: it must not come back as
// 1 January 1970 and then stay the project's start once its tasks have dates.
QDateTime dateOf(const QString& seconds)
{
    const QDateTime time = TaggedText::fromDateSeconds(seconds);
    return time.toSecsSinceEpoch() > 0 ? time : QDateTime();
}

// Changes field only when the block exists; an empty block still counts and clears it.
void takeText(QString& remaining, const char* tag, QString& field)
{
    if (auto value = take(remaining, tag))
        field = *value;
}

} // namespace

std::optional<TextFault> ProjectInfoText::fault(const CProjectInfo& info)
{
    // These names must stay in step with the blocks that format writes and parse reads.
    static const char* const kTags[] = { "ID", "NAME", "TYPE", "SCOPE", "PURPOSE", "ASSUMPTION", "INFO", "MAXTM",
        "MINTM", "CONTRACT", "CUSTOMER", "PMONTH", "BUDGET", "START", "END", "DEFECTPROJ" };
    QStringList tags;
    for (const char* tag : kTags)
        tags << open(tag) << close(tag);
    // Only free texts are checked, each against the tags of all blocks. Numbers and dates are
    // written from numeric values, and the status is not part of the text.
    const std::pair<const char*, const QString*> fields[]
        = { { "project ID", &info.id }, { "project name", &info.name }, { "project type", &info.type },
              { "scope", &info.scope }, { "purpose", &info.purpose }, { "premise", &info.assumptions },
              { "other details", &info.otherInfo }, { "contract number", &info.contract },
              { "customer details", &info.customer }, { "defect-tracking project", &info.defectProject } };
    for (const auto& [field, value] : fields)
        if (auto found = TaggedText::findReserved(QString::fromLatin1(field), *value, tags))
            return found;
    return std::nullopt;
}

QString ProjectInfoText::format(const CProjectInfo& info, int blockCount)
{
    // The position in this array decides what a smaller blockCount leaves out: with 15 only
    // DEFECTPROJ, the last one, is missing. A new block placed before it would shift that cut.
    const QString blocks[kBlockCount] = {
        block("ID", info.id),
        block("NAME", info.name),
        block("TYPE", info.type),
        block("SCOPE", info.scope),
        block("PURPOSE", info.purpose),
        block("ASSUMPTION", info.assumptions),
        block("INFO", info.otherInfo),
        block("MAXTM", QString::number(info.maxTeamSize)),
        block("MINTM", QString::number(info.minTeamSize)),
        block("CONTRACT", info.contract),
        block("CUSTOMER", info.customer),
        block("PMONTH", QString::number(info.personMonths)),
        block("BUDGET", TaggedText::money(info.budget)),
        block("START", TaggedText::dateSeconds(info.start)),
        block("END", TaggedText::dateSeconds(info.end)),
        block("DEFECTPROJ", info.defectProject),
    };
    QString text = kHeader;
    // A count above kBlockCount writes all blocks; zero or less leaves the header alone.
    for (int i = 0; i < blockCount && i < kBlockCount; ++i)
        text += blocks[i];
    return text;
}

bool ProjectInfoText::hasHeader(const QString& text)
{
    return text.startsWith(kHeader);
}

bool ProjectInfoText::parse(const QString& text, const QString& project, CProjectInfo& info)
{
    if (!hasHeader(text))
        return false;
    if (info.id.compare(project, Qt::CaseInsensitive) != 0) {
        // Another project's values must not show through blocks this text lacks.
        const QString status = info.status;
        info = unreadDefaults(project);
        info.status = status;
    }
    QString remaining = text.mid(kHeader.size());
    // The id stored here is what the next parse compares with its project to decide whether to
    // clear info first.
    if (auto id = take(remaining, "ID"))
        info.id = *id;
    else
        info.id = project;
    takeText(remaining, "NAME", info.name);
    takeText(remaining, "TYPE", info.type);
    takeText(remaining, "SCOPE", info.scope);
    takeText(remaining, "PURPOSE", info.purpose);
    takeText(remaining, "ASSUMPTION", info.assumptions);
    takeText(remaining, "INFO", info.otherInfo);
    if (auto v = take(remaining, "MAXTM"))
        info.maxTeamSize = TaggedText::toInt(*v);
    // The minimum is read after the maximum, as written. Reading it first would cut the MAXTM
    // block away.
    if (auto v = take(remaining, "MINTM"))
        info.minTeamSize = TaggedText::toInt(*v);
    takeText(remaining, "CONTRACT", info.contract);
    takeText(remaining, "CUSTOMER", info.customer);
    if (auto v = take(remaining, "PMONTH"))
        info.personMonths = TaggedText::toInt(*v);
    if (auto v = take(remaining, "BUDGET"))
        info.budget = TaggedText::toDouble(*v);
    // A block with 0 sets the start to an invalid time, replacing an earlier date; a missing block
    // keeps that date.
    if (auto v = take(remaining, "START"))
        info.start = dateOf(*v);
    if (auto v = take(remaining, "END"))
        info.end = dateOf(*v);
    takeText(remaining, "DEFECTPROJ", info.defectProject);
    return true;
}

CProjectInfo ProjectInfoText::unreadDefaults(const QString& project)
{
    // Start and end stay invalid here, so applyPlanSpan takes the plan's start as it is.
    CProjectInfo info;
    info.id = project;
    info.minTeamSize = 1;
    info.maxTeamSize = 1;
    return info;
}

CProjectInfo ProjectInfoText::headerlessDefaults(const QString& project)
{
    CProjectInfo info = unreadDefaults(project);
    const QString none = QStringLiteral("None");
    info.assumptions = none;
    info.otherInfo = none;
    info.scope = none;
    info.purpose = none;
    info.customer = none;
    info.modified = true;
    return info;
}

// The start only moves earlier once it is set, while the end follows the plan in both directions.
// With 10 to 30 March stored and a plan from 15 to 20 March, the start stays on the 10th and the
// end becomes the 20th.
void ProjectInfoText::applyPlanSpan(CProjectInfo& info, const QDateTime& planStart, const QDateTime& planEnd)
{
    if (!info.start.isValid() || planStart < info.start)
        info.start = planStart;
    // Compared with the start as just adjusted, so the order of the two steps matters. A plan end
    // at or before that start leaves the stored end alone.
    if (planEnd > info.start)
        info.end = planEnd;
}

} // namespace dravik
