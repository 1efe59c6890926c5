/*
 * Writes and reads two texts made of tagged lines: a database of risks, and a log of events that
 * record which tasks a plan save changed. A risk or an event is a block between kRisk and kRiskEnd
 * whose fields are told apart by position alone, so each formatter and its parser must keep the
 * same field order. Values are written without escaping and the formatters check nothing, so the
 * fault functions have to be asked first. An event goes from formatRiskLogEvent through
 * appendRiskLogEvent into the log; parseRiskLog later cuts it out and hands its task lines to
 * ParseRiskLogEvent. The parsers report no errors: they skip what they can't read or stop there.
 */
#include "core/text/risk_text.h"

#include "core/text/tagged_text.h"

#include <QStringList>

namespace dravik {

namespace {

const QString kDbOpen = QStringLiteral("<RISK_DB>");
const QString kDbEnd = QStringLiteral("<ENDRISK_DB>");
const QString kRisk = QStringLiteral("<RISK>");
const QString kRiskEnd = QStringLiteral("<ENDRISK>");
const QString kPlanOpen = QStringLiteral("<plan>");
// The line feed is part of this tag, so the same letters in the middle of a plan's line don't end
// the plan. kRiskEnd has no line feed: the database parser finds it anywhere, while the log code
// adds the line feed itself.
const QString kPlanEnd = QStringLiteral("<endplan>\n");
const QString kLogOpen = QStringLiteral("<RISKLOG_DB>\n");
const QString kLogEnd = QStringLiteral("<ENDRISKLOG_DB>\n");

// Every tag the risk log's readers look for, wherever it stands in the log.
const QStringList& logTags()
{
    static const QStringList tags{ kLogOpen, kLogEnd, kRisk + u'\n', kRiskEnd + u'\n' };
    return tags;
}

// What every line of the log that can end with a name ends with.
const QString kLogLineEnd = QStringLiteral(">\n");

// The first line of a text, without its line feed.
QString firstLine(const QString& text)
{
    const qsizetype at = text.indexOf(u'\n');
    return at < 0 ? text : text.left(at);
}

// A list built with a trailing comma loses it; any other list stays as it is.
QString withoutTrailingComma(const QString& list)
{
    return list.endsWith(u',') ? list.chopped(1) : list;
}

// Ascending by id, the order of the stored database. Risks sharing an id (databases written by
// hand or by older installations) take the placing every installation gives them: before the
// first risk of that id, after a later one.
void insertById(QList<CRiskRecord>& risks, const CRiskRecord& risk)
{
    // The list must already be sorted. An id equal to the first one goes in front, one equal to a
    // later id goes behind it: adding 5 to 5, 8 puts the new risk first, adding 8 puts it last.
    if (risks.isEmpty() || risk.id <= risks.first().id) {
        risks.prepend(risk);
        return;
    }
    qsizetype i = 1;
    while (i < risks.size() && risks[i].id <= risk.id)
        ++i;
    risks.insert(i, risk);
}

// A task line of a new or changed task, "num,kind,name,os,ns,oe,ne,'before','after'", read from
// its end so that commas in the name stay in the name. False when the line lacks that shape.
bool parseChangeFromEnd(const QString& body, RiskLogTaskChange& change)
{
    // The quotes are found from the last to the first: q3 and q4 enclose the new resource list, q1
    // and q2 the old one, so quotes in the name do no harm. The lower bounds keep each next search
    // position from going negative, which lastIndexOf would count from the end of the text. Every
    // false return comes before the first assignment, so the fallback gets an untouched change.
    const qsizetype q4 = body.lastIndexOf(u'\'');
    if (q4 < 1)
        return false;
    const qsizetype q3 = body.lastIndexOf(u'\'', q4 - 1);
    if (q3 < 2 || body[q3 - 1] != u',')
        return false;
    const qsizetype q2 = body.lastIndexOf(u'\'', q3 - 2);
    if (q2 < 1)
        return false;
    const qsizetype q1 = body.lastIndexOf(u'\'', q2 - 1);
    if (q1 < 1 || body[q1 - 1] != u',')
        return false;
    // Cutting at q1 - 1 also drops the comma before the quote. Number, kind, one name part and
    // four dates make the least of seven parts.
    const QStringList head = body.left(q1 - 1).split(u',');
    if (head.size() < 7)
        return false;
    const qsizetype n = head.size();
    change.taskNo = TaggedText::toInt(head[0]);
    // The name is whatever stands between the two leading fields and the four dates. For "7,o,Dig,
    // fill" and four dates n is 8, so two parts are joined again to "Dig, fill".
    change.name = head.mid(2, n - 6).join(u',');
    change.oldStart = TaggedText::fromDateSeconds(head[n - 4]);
    change.newStart = TaggedText::fromDateSeconds(head[n - 3]);
    change.oldEnd = TaggedText::fromDateSeconds(head[n - 2]);
    change.newEnd = TaggedText::fromDateSeconds(head[n - 1]);
    change.resourcesBefore = body.mid(q1 + 1, q2 - q1 - 1);
    change.resourcesAfter = body.mid(q3 + 1, q4 - q3 - 1);
    return true;
}

// The same line read field by field from the front, for lines that lack the quoted lists.
void parseChangeFromFront(const QString& body, RiskLogTaskChange& change)
{
    // Fields gives empty texts once the body is used up, so a short line still fills the change. A
    // comma in the name does cut it here, which is why parseChangeFromEnd is tried first.
    TaggedText::Fields fields(body);
    change.taskNo = TaggedText::toInt(fields.next());
    fields.next(); // kind
    change.name = fields.next();
    change.oldStart = TaggedText::fromDateSeconds(fields.next());
    change.newStart = TaggedText::fromDateSeconds(fields.next());
    change.oldEnd = TaggedText::fromDateSeconds(fields.next());
    change.newEnd = TaggedText::fromDateSeconds(fields.next());
    QString rest = fields.rest();
    if (rest.startsWith(u'\''))
        rest.remove(0, 1);
    TaggedText::Fields lists(rest);
    // With the opening quote gone, the old list runs to the next quote. What follows starts with a
    // comma and a quote, which are removed before the new list is read the same way. Without any
    // quote the whole rest becomes the old list and the new one stays empty.
    change.resourcesBefore = lists.next(u'\'');
    QString after = lists.rest();
    if (after.startsWith(QStringLiteral(",'")))
        after.remove(0, 2);
    change.resourcesAfter = TaggedText::Fields(after).next(u'\'');
}

} // namespace

std::optional<TextFault> riskFault(const CRiskRecord& risk)
{
    const QStringList lineFields{ QStringLiteral(","), QStringLiteral("\n"), QStringLiteral("\r"),
        QStringLiteral(">") };
    const std::pair<const char*, const QString*> fields[] = { { "risk name", &risk.name }, { "risk type", &risk.type },
        { "probability", &risk.probability }, { "impact", &risk.impact } };
    // The risk line is cut at commas and line feeds and closed at its last ">", so these four
    // fields are held to the same pieces. The plan has its own tags and its own rule below.
    for (const auto& [field, value] : fields)
        if (auto fault = TaggedText::findReserved(QString::fromLatin1(field), *value, lineFields))
            return fault;
    // The names of occurred risks end the log's event line.
    if (auto fault = riskLogNameFault(QStringLiteral("risk name"), risk.name))
        return fault;
    return contingencyPlanFault(risk.contingencyPlan);
}

std::optional<TextFault> riskLogNameFault(const QString& field, const QString& name)
{
    if (auto fault = TaggedText::findReserved(field, name, { QStringLiteral("\n") }))
        return fault;
    // kLogLineEnd stands for what may follow the name in the log. "Flood<RISK" holds no whole tag,
    // but with ">" and the line feed behind it a tag starts at position 5, inside the name, and
    // that is a fault.
    return TaggedText::findReserved(field, name, logTags(), kLogLineEnd);
}

std::optional<TextFault> riskLogEventFault(const RiskLogEvent& event, const QList<RiskLogDeletedTask>& deleted)
{
    if (auto fault = riskLogNameFault(QStringLiteral("list of occurred risks"), event.risks))
        return fault;
    for (const RiskLogTaskChange& c : event.changes)
        if (auto fault = riskLogNameFault(QStringLiteral("task name"), c.name))
            return fault;
    for (const RiskLogDeletedTask& d : deleted)
        if (auto fault = riskLogNameFault(QStringLiteral("task name"), d.name))
            return fault;
    return std::nullopt;
}

std::optional<TextFault> contingencyPlanFault(const QString& plan)
{
    // No following text is needed for this check: the plan is followed by kPlanEnd, whose first
    // character can't complete a tag begun at the plan's end.
    return TaggedText::findReserved(QStringLiteral("contingency plan"), plan, { kRiskEnd, kPlanEnd });
}

std::optional<RiskListFault> riskDatabaseFault(const QList<CRiskRecord>& risks)
{
    for (qsizetype i = 0; i < risks.size(); ++i)
        if (auto fault = riskFault(risks[i]))
            return RiskListFault{ i, *fault };
    return std::nullopt;
}

QString formatRiskDatabase(const QList<CRiskRecord>& risks)
{
    QString text = kDbOpen + u'\n';
    // Risks are written in list order, without sorting. ParseRiskEntry counts the last five fields
    // from the end of the line, so a field added or moved here must be changed there too.
    for (const CRiskRecord& r : risks) {
        text += kRisk + u'\n';
        text += u'<' + QString::number(r.id) + u',' + r.name + u',' + r.type + u',' + r.probability + u',' + r.impact
            + u',' + TaggedText::flag(r.occurred) + u',' + QString::number(r.occurrences) + QStringLiteral(">\n");
        text += kPlanOpen + r.contingencyPlan + kPlanEnd;
        text += kRiskEnd + u'\n';
    }
    return text + kDbEnd + u'\n';
}

QList<CRiskRecord> ParseRiskDatabase(const QString& text)
{
    QList<CRiskRecord> risks;
    const qsizetype firstBreak = text.indexOf(u'\n');
    if (firstBreak < 0 || text.left(firstBreak) != kDbOpen)
        return risks;
    QString remaining = text.mid(firstBreak + 1);
    // Each pass removes at least one character or leaves the loop. A last line without a line feed
    // is not looked at.
    while (remaining.contains(u'\n')) {
        const QString line = firstLine(remaining);
        if (line == kRisk) {
            // The first end tag closes the block even inside a plan, which is why
            // contingencyPlanFault refuses it there. A block without an end tag stops the reading,
            // and the risks read so far are returned.
            const qsizetype end = remaining.indexOf(kRiskEnd);
            if (end < 0)
                break;
            // The extra one takes the line feed after the end tag; qMin covers a text that stops
            // right at the tag.
            const qsizetype blockSize = qMin(end + kRiskEnd.size() + 1, remaining.size());
            const QString block = remaining.left(blockSize);
            remaining.remove(0, blockSize);
            if (auto risk = ParseRiskEntry(block))
                insertById(risks, *risk);
        } else if (line == kDbEnd) {
            break;
        } else {
            // Nothing but risk blocks belongs here; step over whatever else stands between them.
            remaining.remove(0, line.size() + 1);
        }
    }
    return risks;
}

std::optional<CRiskRecord> ParseRiskEntry(const QString& block)
{
    if (firstLine(block) != kRisk || !block.contains(u'\n'))
        return std::nullopt;
    const QString rest = block.mid(kRisk.size() + 2); // "<RISK>", its line feed and the "<"
    QString line = firstLine(rest);
    // Only the last ">" closes the line, so an earlier one stays in its field.
    const qsizetype close = line.lastIndexOf(u'>');
    if (close >= 0)
        line.truncate(close);
    const QStringList f = line.split(u',');
    if (f.size() < 2)
        return std::nullopt;

    CRiskRecord risk;
    risk.id = TaggedText::toInt(f[0]);
    // A full line has seven fields, and more mean commas in the name. With eight, parts 1 and 2
    // are joined to the name, the type is part 3 and the count of occurrences part 7.
    if (f.size() >= 7) {
        const qsizetype n = f.size();
        risk.name = f.mid(1, n - 6).join(u',');
        risk.type = f[n - 5];
        risk.probability = f[n - 4];
        risk.impact = f[n - 3];
        risk.occurred = TaggedText::isFlag(f[n - 2]);
        risk.occurrences = TaggedText::toInt(f[n - 1]);
    } else {
        // A line of two to six fields is read from the front. Fields it lacks become empty, and
        // the count of occurrences keeps its 0.
        const auto field = [&f](qsizetype i) { return i < f.size() ? f[i] : QString(); };
        risk.name = field(1);
        risk.type = field(2);
        risk.probability = field(3);
        risk.impact = field(4);
        risk.occurred = TaggedText::isFlag(field(5));
    }

    const qsizetype planAt = block.indexOf(kPlanOpen);
    if (planAt >= 0) {
        const qsizetype valueAt = planAt + kPlanOpen.size();
        const qsizetype endAt = block.indexOf(kPlanEnd, valueAt);
        // This covers a missing end tag, where endAt is -1, and an empty plan alike: both leave
        // the plan empty.
        if (endAt > valueAt)
            risk.contingencyPlan = block.mid(valueAt, endAt - valueAt);
    }
    return risk;
}

QString formatRiskLogEvent(const RiskLogEvent& event, const QList<RiskLogDeletedTask>& deleted)
{
    QString text = kRisk + u'\n';
    // The list of risks comes last because it may hold commas itself; the parser reads it up to
    // the ">".
    text += u'<' + TaggedText::seconds(event.time) + u',' + event.user + u',' + TaggedText::dateSeconds(event.oldStart)
        + u',' + TaggedText::dateSeconds(event.newStart) + u',' + TaggedText::dateSeconds(event.oldEnd) + u','
        + TaggedText::dateSeconds(event.newEnd) + u',' + TaggedText::money(event.oldCost) + u','
        + TaggedText::money(event.newCost) + u',' + event.risks + QStringLiteral(">\n");
    // The deleted flag of a change is not looked at here, and such a change would be written as a
    // task line of kind "o". Deleted tasks have to come in the second list.
    for (const RiskLogTaskChange& c : event.changes) {
        const QString before = withoutTrailingComma(c.resourcesBefore);
        // resourcesAfter counts only when resourcesChanged is set. A list such as "12,15," is
        // written as "12,15".
        const QString after = c.resourcesChanged ? withoutTrailingComma(c.resourcesAfter) : before;
        text += u'<' + QString::number(c.taskNo) + u',' + (c.isNew ? u'n' : u'o') + u',' + c.name + u','
            + TaggedText::dateSeconds(c.oldStart) + u',' + TaggedText::dateSeconds(c.newStart) + u','
            + TaggedText::dateSeconds(c.oldEnd) + u',' + TaggedText::dateSeconds(c.newEnd) + QStringLiteral(",'")
            + before + QStringLiteral("','") + after + QStringLiteral("'>\n");
    }
    for (const RiskLogDeletedTask& d : deleted)
        text += u'<' + QString::number(d.taskNo) + QStringLiteral(",d,") + d.name + QStringLiteral(">\n");
    return text + kRiskEnd + u'\n';
}

RiskLogAppend appendRiskLogEvent(const QString& logText, const QString& eventText)
{
    // The event goes before the first end tag, so events stay in the order they were appended. The
    // event text must end with a line feed, as formatRiskLogEvent leaves it, for the end tag to
    // start its own line.
    const qsizetype end = logText.indexOf(kLogEnd);
    if (end >= 0)
        return { QString(logText).insert(end, eventText), false };
    if (logText.trimmed().isEmpty())
        return { kLogOpen + eventText + kLogEnd, false };
    QString repaired = logText.contains(kLogOpen) ? logText : kLogOpen + logText;
    // The log's readers match an event's end tag together with its line feed. Were a log broken
    // off right after that tag, the missing line feed would make its last event run on into the
    // new one.
    if (!repaired.endsWith(u'\n'))
        repaired += u'\n';
    return { repaired + eventText + kLogEnd, true };
}

QList<RiskLogEvent> parseRiskLog(const QString& text)
{
    QList<RiskLogEvent> events;
    const qsizetype open = text.indexOf(kLogOpen);
    if (open < 0)
        return events;
    QString remaining = text.mid(open + kLogOpen.size());
    const QString riskLine = kRisk + u'\n';
    const QString endLine = kRiskEnd + u'\n';
    // The log's own end tag isn't needed here: reading ends when no complete event is left, so a
    // log that lost the tag still gives its events.
    for (;;) {
        const qsizetype start = remaining.indexOf(riskLine);
        if (start < 0)
            break;
        const qsizetype end = remaining.indexOf(endLine, start);
        if (end < 0)
            break;
        // The block starts behind the opening tag line and includes the end tag line, which
        // ParseRiskLogEvent uses as its stop mark.
        QString block = remaining.mid(start + riskLine.size(), end + endLine.size() - start - riskLine.size());
        remaining.remove(0, end + endLine.size());

        const qsizetype lineEnd = block.indexOf(u'\n');
        if (lineEnd < 0)
            break;
        // Only the leading "<" is dropped; the closing ">" has to stay, since it ends the list of
        // risks read below.
        TaggedText::Fields fields(block.mid(1, lineEnd - 1));
        block.remove(0, lineEnd + 1);
        RiskLogEvent event;
        event.time = TaggedText::fromSeconds(fields.next());
        event.user = fields.next();
        event.oldStart = TaggedText::fromDateSeconds(fields.next());
        event.newStart = TaggedText::fromDateSeconds(fields.next());
        event.oldEnd = TaggedText::fromDateSeconds(fields.next());
        event.newEnd = TaggedText::fromDateSeconds(fields.next());
        event.oldCost = TaggedText::toDouble(fields.next());
        event.newCost = TaggedText::toDouble(fields.next());
        event.risks = fields.next(u'>');
        event.changes = ParseRiskLogEvent(block);
        events.append(event);
    }
    return events;
}

QList<RiskLogTaskChange> ParseRiskLogEvent(const QString& lines)
{
    QList<RiskLogTaskChange> changes;
    QString remaining = lines;
    while (remaining.contains(u'\n')) {
        const QString line = firstLine(remaining);
        remaining.remove(0, line.size() + 1);
        if (line == kRiskEnd)
            break;

        QString body = line.mid(1);
        // This first pass over the line only finds its kind, which decides how the rest is read.
        TaggedText::Fields front(body);
        front.next();
        const QString kind = front.next();
        RiskLogTaskChange change;
        if (kind == u"d") {
            change.deleted = true;
            change.taskNo = TaggedText::toInt(body);
            const qsizetype close = body.lastIndexOf(u'>');
            // The name starts behind the first ",d," and runs to the last ">". In "12,d,Pump,
            // old>" it starts at 5 and the ">" is at 14, which gives the nine characters "Pump,
            // old", comma included. Without a ">" it runs to the end of the line.
            const qsizetype nameAt = body.indexOf(QStringLiteral(",d,")) + 3;
            change.name = body.mid(nameAt, (close >= nameAt ? close : body.size()) - nameAt);
        } else {
            // Any kind other than "n" or "d" is read as an existing task.
            change.isNew = kind == u"n";
            if (body.endsWith(u'>'))
                body.chop(1);
            if (!parseChangeFromEnd(body, change))
                parseChangeFromFront(body, change);
            // The flags aren't stored in the line but worked out from the dates. Two unset dates
            // are both written as 0, read back equal and count as unchanged.
            change.startChanged = change.oldStart != change.newStart;
            change.endChanged = change.oldEnd != change.newEnd;
        }
        changes.append(change);
    }
    return changes;
}

} // namespace dravik
