/*
 * Paints one page of a laid-out Gantt chart through a QPainter. draw finds the page's row and
 * column page in the layout, then paints header texts, column headings, timeline, tasks,
 * connectors and legend in that order, so later parts lie over earlier ones: bars over the shading
 * of non-working days, connectors over bars. Horizontal positions come from the column page,
 * vertical ones from fractions of the line height h. Captions that recur from page to page go
 * through the optional text helper, while task texts are drawn directly.
 */
#include "gantt/gantt_print_page.h"

#include "core/model/work_calendar.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace dravik::gantt {

namespace {

const QColor kHeaderGrey(238, 238, 238);
const QColor kNonWorkingGreen(219, 255, 219);
const char* const kWeekdayLetters[] = { "S", "M", "T", "W", "T", "F", "S" }; // from Sunday
const char* const kColumnTitles[] = { "ID", "Task Name", "Status", "Owner" };

// n x numerator / denominator, rounded up: the fractions of w and h the printout is measured in.
int ceil(int n, int numerator, int denominator)
{
    const qint64 value = qint64(n) * numerator;
    // Integer division cuts towards zero, so the two signs need different forms: 7 x 3/2 gives 22
    // / 2 = 11 for 10.5, and -7 x 3/2 gives -(21 / 2) = -10 for -10.5. The denominator must be
    // positive.
    return int(value >= 0 ? (value + denominator - 1) / denominator : -(-value / denominator));
}

QRect boxRect(int left, int top, int right, int bottom)
{
    // Takes edges, not sizes. An outlined QRect reaches one unit past its right() and bottom(), so
    // the line falls on the given edges and neighbouring cells share it.
    return QRect(left, top, right - left, bottom - top);
}

QString english(const QDate& date, const char* format)
{
    // The fixed locale keeps month names in English whatever the user's system language.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QString::fromLatin1(format));
}

QDate weekStart(const QDate& day)
{
    // Qt counts Monday as 1 and Sunday as 7, so the remainder is the number of days since Sunday:
    // a Wednesday goes back three days, a Sunday stays put.
    return day.addDays(-(day.dayOfWeek() % 7));
}

} // namespace

GanttPrintPage::GanttPrintPage(const GanttPrintLayout& layout, const std::vector<GanttPrintNode>& nodes,
    const CWorkCalendar& calendar, const GanttPrintStyle& style, GanttPrintTexts* texts)
    : m_layout(layout)
    , m_nodes(nodes)
    , m_calendar(calendar)
    , m_style(style)
    , m_texts(texts)
{
}

QString GanttPrintPage::headerDate(const QDate& date)
{
    return english(date, "dd MMM, yyyy");
}

void GanttPrintPage::drawText(QPainter& painter, const QRect& rect, int flags, const QString& text) const
{
    // The text is measured in the painter's current font on its own device, so the caller must set
    // the font first for the cut to fit the rectangle.
    const QString shown = QFontMetrics(painter.font(), painter.device()).elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, flags | Qt::TextSingleLine, shown);
}

void GanttPrintPage::drawRepeatedText(QPainter& painter, const QRect& rect, int flags, const QString& text) const
{
    if (m_texts)
        m_texts->draw(painter, rect, flags, text);
    else
        drawText(painter, rect, flags, text);
}

void GanttPrintPage::draw(QPainter& painter, int page) const
{
    const auto [row, column] = m_layout.pageAt(page);
    // pageAt gives row 0 for a page that does not exist; leaving here, before save(), keeps the
    // painter's state balanced.
    if (row == 0)
        return;
    const GanttPrintMetrics& m = m_layout.metrics();
    const GanttPrintColumnPage& columns = m_layout.columnPages()[size_t(column - 1)];
    // The column lines and the shading stop at the content's bottom edge even if the row's table
    // would reach further.
    const int tableBottom = std::min(m_layout.tableBottom(row), m.bottom);
    painter.save();
    painter.setFont(m_style.text);
    painter.setBackgroundMode(Qt::TransparentMode);
    // A pen of width 0 is cosmetic: it stays one device pixel wide under any scaling of the
    // painter.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);

    drawHeaderTexts(painter, page);
    drawColumns(painter, columns, tableBottom);
    // At scale 4 the timeline headings and the non-working shading are left out, but the bars
    // still appear, as drawTask asks only whether the page has a timeline.
    if (columns.hasTimeline() && m_style.scale != 4)
        drawTimeline(painter, columns, tableBottom);
    // Steps as the layout's lineY does, two line heights per task, so the bars stay level with
    // positions taken from the layout.
    int y = m.bodyTop();
    for (int task : m_layout.rows()[size_t(row - 1)].tasks) {
        drawTask(painter, columns, m_nodes[size_t(task)], y);
        y += 2 * m.h;
    }
    drawConnectors(painter, row, column);
    drawLegend(painter);
    painter.restore();
}

void GanttPrintPage::drawHeaderTexts(QPainter& painter, int page) const
{
    const GanttPrintMetrics& m = m_layout.metrics();
    const QRect band = boxRect(m.left, m.top - m_style.headerHeight, m.right, m.top);
    const int flags = Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs;
    painter.drawText(band, flags | Qt::AlignLeft,
        QStringLiteral(" Project ID : %1\n Start date : %2\n End date : %3")
            .arg(m_style.project, headerDate(m_layout.from()), headerDate(m_layout.to())));
    // The empty first line puts today's date level with the start date on the left, and the page
    // number level with the end date.
    painter.drawText(band, flags | Qt::AlignRight,
        QStringLiteral("\n%1 \n page %2 of %3 ").arg(headerDate(m_style.today)).arg(page).arg(m_layout.pageCount()));
}

void GanttPrintPage::drawColumns(QPainter& painter, const GanttPrintColumnPage& columns, int tableBottom) const
{
    const GanttPrintMetrics& m = m_layout.metrics();
    for (int c = 0; c < kPrintColumnCount; ++c) {
        if (!columns.present[size_t(c)])
            continue;
        const int left = columns.columnLeft[size_t(c)], right = columns.columnRight[size_t(c)];
        painter.drawLine(left, m.top, left, tableBottom);
        painter.drawLine(right, m.top, right, tableBottom);
        painter.setBrush(kHeaderGrey);
        painter.drawRect(boxRect(left, m.top, right, m.top + 4 * m.h));
        painter.setBrush(Qt::NoBrush);
        // Starting 1.5 h down, a title one line high sits midway in the heading's four lines.
        drawRepeatedText(painter, boxRect(left, m.top + ceil(m.h, 3, 2), right, m.top + 4 * m.h),
            Qt::AlignHCenter | Qt::AlignTop, QString::fromLatin1(kColumnTitles[c]));
    }
}

void GanttPrintPage::drawTimeline(QPainter& painter, const GanttPrintColumnPage& columns, int tableBottom) const
{
    const GanttPrintMetrics& m = m_layout.metrics();
    const int d = m.dayWidth;
    const int upperText = m.top + ceil(m.h, 1, 2), lowerText = m.top + ceil(m.h, 5, 2);
    // One cell per run of days with the same key; its text from the run's first day on the page.
    const auto band = [&](int top, int bottom, int textTop, bool filled, const std::function<QDate(const QDate&)>& key,
                          const std::function<QString(const QDate&)>& text) {
        QDate first = columns.firstDay;
        for (QDate day = columns.firstDay; day <= columns.lastDay; day = day.addDays(1)) {
            const QDate next = day.addDays(1);
            // The run goes on while the next day is on the page and has the same key. By weeks, a
            // page from Wednesday the 1st to Friday the 10th gives the cells 1 to 4 and 5 to 10,
            // the first captioned with the 1st and not with the Sunday before it.
            if (next <= columns.lastDay && key(next) == key(day))
                continue;
            const int left = columns.dayLeft(d, first), right = columns.dayLeft(d, day) + d;
            painter.setBrush(filled ? QBrush(kHeaderGrey) : QBrush(Qt::NoBrush));
            painter.drawRect(boxRect(left, top, right, bottom));
            drawRepeatedText(
                painter, boxRect(left, textTop, right, bottom), Qt::AlignHCenter | Qt::AlignTop, text(first));
            first = next;
        }
        painter.setBrush(Qt::NoBrush);
    };
    const int middle = m.top + 2 * m.h, lower = m.top + 4 * m.h;
    const auto month = [](const QDate& day) { return QDate(day.year(), day.month(), 1); };
    const auto year = [](const QDate& day) { return QDate(day.year(), 1, 1); };
    const auto dated = [](const QDate& day) { return headerDate(day); };
    // The lower band holds the finer unit and the upper band the one around it: weeks under
    // months, months under years, otherwise days under weeks.
    if (m_style.scale == kScaleWeeks) {
        band(middle, lower, lowerText, false, weekStart, dated);
        band(m.top, middle, upperText, false, month, [](const QDate& day) { return english(day, "MMMM, yyyy"); });
    } else if (m_style.scale == kScaleMonths) {
        band(middle, lower, lowerText, false, month, [](const QDate& day) { return english(day, "MMMM"); });
        band(m.top, middle, upperText, false, year, [](const QDate& day) { return QString::number(day.year()); });
    } else {
        for (QDate day = columns.firstDay; day <= columns.lastDay; day = day.addDays(1)) {
            const int left = columns.dayLeft(d, day);
            // Shading comes before the bands so that their outlines stay on top where they meet.
            // The pen is green too, or each shaded day would get a black frame.
            if (m_calendar.IsNonWorkingDay(day)) {
                painter.save();
                painter.setPen(QPen(kNonWorkingGreen, 0));
                painter.setBrush(kNonWorkingGreen);
                painter.drawRect(boxRect(left, lower, left + d, tableBottom));
                painter.restore();
            }
        }
        // Keyed by the day itself, every day becomes a cell of its own.
        band(
            middle, lower, lowerText, true, [](const QDate& day) { return day; },
            [](const QDate& day) { return QString::fromLatin1(kWeekdayLetters[day.dayOfWeek() % 7]); });
        band(m.top, middle, upperText, true, weekStart, dated);
    }
}

void GanttPrintPage::drawTask(
    QPainter& painter, const GanttPrintColumnPage& columns, const GanttPrintNode& node, int y) const
{
    const GanttPrintMetrics& m = m_layout.metrics();
    painter.setFont(node.summary ? m_style.bold : m_style.text);
    for (int c = 0; c < kPrintColumnCount; ++c) {
        if (!columns.present[size_t(c)])
            continue;
        QString text;
        switch (c) {
        case kPrintId:
            text = node.milestone ? QStringLiteral("%1(m)").arg(node.taskNo) : QString::number(node.taskNo);
            break;
        case kPrintName:
            // One leading space per outline level; a negative level counts as none.
            text = QString(std::max(node.level, 0), QLatin1Char(' ')) + node.name;
            break;
        case kPrintStatus:
            text = node.statusName;
            break;
        default:
            text = node.owner;
        }
        const int left = columns.columnLeft[size_t(c)], right = columns.columnRight[size_t(c)];
        drawText(painter, boxRect(left, y + ceil(m.h, 1, 2), right, y + 2 * m.h),
            (c == kPrintName ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignTop, text);
        painter.drawLine(left, y + 2 * m.h, right, y + 2 * m.h);
    }
    // Puts the plain font back after a bold summary row, as the legend is drawn later with
    // whatever font is set.
    painter.setFont(m_style.text);
    if (columns.hasTimeline())
        drawBar(painter, columns, node, y);
}

void GanttPrintPage::drawBar(
    QPainter& painter, const GanttPrintColumnPage& columns, const GanttPrintNode& node, int y) const
{
    const GanttPrintMetrics& m = m_layout.metrics();
    const int d = m.dayWidth, w = m.w, h = m.h;
    // An end before the start still prints one day.
    const QDate start = node.start, end = node.end < node.start ? node.start : node.end;
    if (!start.isValid() || end < columns.firstDay || start > columns.lastDay)
        return;
    const bool startOnPage = start >= columns.firstDay;
    const bool endOnPage = end <= columns.lastDay;
    // A bar is cut to the page, and its end day is included. With days 10 wide and the page's
    // first day at x 100, a task on the page's third to fifth days runs from 120 to 150.
    const int x0 = startOnPage ? columns.dayLeft(d, start) : columns.timelineLeft;
    const int x1 = columns.dayLeft(d, endOnPage ? end : columns.lastDay) + d;

    painter.save();
    if (node.critical)
        painter.setPen(QPen(m_style.palette.critical, 2, Qt::DashLine));
    else
        painter.setPen(QPen(Qt::black, 0));

    // How far the completed part reaches on this page.
    const auto completedRight = [&](int a) -> std::optional<int> {
        if (node.progress <= 0.0f)
            return std::nullopt;
        const double progress = node.progress;
        const int days = int(start.daysTo(end));
        // Whole days done, rounded up, let every page of a split bar work out its own share. For
        // days 1 to 21 at 0.5, days is 20 and done is 10: a page with days 1 to 7 is filled, one
        // with days 8 to 14 gets 10 - 7 = 3 sevenths, and one with days 15 to 21 gets nothing.
        const int done = int(std::ceil(days * progress));
        const int shown = std::max(1, (x1 - x0) / std::max(d, 1));
        // A bar wholly on one page needs no day count and takes the exact fraction of its width.
        if (startOnPage && endOnPage)
            return a + int((x1 - a) * progress);
        if (startOnPage)
            return done < shown ? a + (x1 - a) * done / shown : x1;
        const int beyond = done - int(start.daysTo(columns.firstDay));
        if (beyond < 0)
            return std::nullopt;
        // daysTo leaves out the end day, so the fraction below would stop a finished task one day
        // short on its last page: in the 21-day case, 20 - 14 = 6 of 7 days.
        if (done == days)
            return x1;
        return a + int((x1 - a) * std::min(double(beyond) / shown, 1.0));
    };

    if (node.summary) {
        const int top = y + ceil(h, 1, 2), bottom = y + ceil(h, 5, 4);
        painter.setBrush(m_style.palette.task);
        painter.drawRect(boxRect(x0, top, x1, bottom));
        if (const auto right = completedRight(x0)) {
            painter.setBrush(m_style.palette.fill);
            painter.drawRect(boxRect(x0, top, *right, bottom));
        }
        // The black end caps go over the completed part, and only where the task really starts or
        // ends, so a bar continued on another page has no cap at the cut.
        painter.setBrush(Qt::black);
        const int tip = y + ceil(h, 3, 2);
        if (startOnPage)
            painter.drawPolygon(QPolygon(
                { { x0, top }, { x0, bottom }, { x0 + w, tip }, { x0 + 2 * w, bottom }, { x0 + 2 * w, top } }));
        if (endOnPage)
            painter.drawPolygon(QPolygon(
                { { x1, top }, { x1, bottom }, { x1 - w, tip }, { x1 - 2 * w, bottom }, { x1 - 2 * w, top } }));
    } else {
        const QRect bar = boxRect(x0, y + ceil(h, 1, 2), x1, y + ceil(h, 3, 2));
        if (node.milestone) {
            // The cross pattern leaves gaps that let the background through; the white box keeps
            // the shading of non-working days from showing in them.
            painter.setBrush(Qt::white);
            painter.drawRect(bar);
            painter.setBrush(QBrush(m_style.palette.milestone, Qt::DiagCrossPattern));
        } else {
            painter.setBrush(m_style.palette.task);
        }
        painter.drawRect(bar);
        // The completed strip lies inside the bar: with h = 20 the bar spans y + 10 to y + 30 and
        // the strip y + 14 to y + 26, starting one unit in from the left edge.
        if (const auto right = completedRight(x0 + 1)) {
            painter.setBrush(m_style.palette.fill);
            painter.drawRect(boxRect(x0 + 1, y + ceil(h, 7, 10), *right, y + ceil(h, 13, 10)));
        }
    }
    painter.restore();
}

void GanttPrintPage::drawConnectors(QPainter& painter, int row, int column) const
{
    // Arrowheads point right, with the tip on the connector's end: for h = 20, s is 5, and a tip
    // at (100, 50) has its base at x 95 from y 45 to 55.
    const int s = ceil(m_layout.metrics().h, 1, 4);
    painter.save();
    painter.setPen(QPen(m_style.palette.links, 0));
    for (const GanttPrintPiece& piece : m_layout.piecesOn(row, column)) {
        QPolygon line;
        for (const QPoint& p : piece.points)
            line.append(p);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(line);
        painter.setBrush(Qt::black);
        for (const auto& [arrow, at] :
            { std::pair(piece.arrowAtFirst, line.value(0)), std::pair(piece.arrowAtLast, line.value(line.size() - 1)) })
            if (arrow)
                painter.drawPolygon(QPolygon({ at, { at.x() - s, at.y() - s }, { at.x() - s, at.y() + s } }));
    }
    painter.restore();
}

void GanttPrintPage::drawLegend(QPainter& painter) const
{
    const GanttPrintMetrics& m = m_layout.metrics();
    // The legend hangs below the content rectangle, so the space under m.bottom must have room for
    // legendHeight.
    const QRect box = boxRect(m.left, m.bottom, m.right, m.bottom + m_style.legendHeight);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 0));
    painter.drawRect(box);
    const int L = box.width(), H = box.height(), w = m.w, h = m.h;
    // Three columns and two rows, placed by share of the box: a width of 1000 puts the samples 50,
    // 400 and 750 from the left, a height of 80 puts them 8 and 48 down.
    const int left1 = m.left + ceil(L, 1, 20), left2 = m.left + ceil(L, 4, 10), left3 = m.left + ceil(L, 3, 4);
    const int top1 = m.bottom + ceil(H, 1, 10), top2 = m.bottom + ceil(H, 6, 10);
    const auto label = [&](int x, int top, int room, const char* text) {
        // Each sample is 6 w wide and its label starts one w after it; room is the width the label
        // may fill.
        drawRepeatedText(painter, boxRect(x + 6 * w + w, top, x + 6 * w + w + room, top + h),
            Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(text));
    };
    painter.setBrush(m_style.palette.task);
    painter.drawRect(boxRect(left1, top1, left1 + 6 * w, top1 + h));
    label(left1, top1, 7 * w, "Task");
    painter.setBrush(m_style.palette.fill);
    painter.drawRect(boxRect(left1, top2, left1 + 6 * w, top2 + h));
    label(left1, top2, 10 * w, "Completed");
    painter.setBrush(QBrush(m_style.palette.milestone, Qt::DiagCrossPattern));
    painter.drawRect(boxRect(left2, top1, left2 + 6 * w, top1 + h));
    label(left2, top1, 10 * w, "Milestone");
    // Saved and restored so that the dashed pen does not carry over to the labels and the summary
    // sample.
    painter.save();
    painter.setPen(QPen(m_style.palette.critical, 2, Qt::DashLine));
    painter.setBrush(m_style.palette.task);
    painter.drawRect(boxRect(left2, top2, left2 + 6 * w, top2 + h));
    painter.restore();
    label(left2, top2, 10 * w, "Critical");
    // Same proportions as a summary bar in drawBar: the bar is 0.75 h high and the cap tips reach
    // 1 h below its top.
    const int capTop = top1, capBottom = top1 + ceil(h, 3, 4), tip = top1 + h;
    painter.setBrush(m_style.palette.task);
    painter.drawRect(boxRect(left3, capTop, left3 + 6 * w, capBottom));
    painter.setBrush(Qt::black);
    const int r = left3 + 6 * w;
    painter.drawPolygon(QPolygon({ { left3, capTop }, { left3, capBottom }, { left3 + w, tip },
        { left3 + 2 * w, capBottom }, { left3 + 2 * w, capTop } }));
    painter.drawPolygon(
        QPolygon({ { r, capTop }, { r, capBottom }, { r - w, tip }, { r - 2 * w, capBottom }, { r - 2 * w, capTop } }));
    painter.setBrush(Qt::NoBrush);
    label(left3, top1, 10 * w, "Summary");
}

} // namespace dravik::gantt
