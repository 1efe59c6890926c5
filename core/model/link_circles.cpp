#include "core/model/link_circles.h"

#include "core/model/task_list.h"

#include <algorithm>

namespace dravik {

LinkCircles::LinkCircles(const CTaskList& tasks)
{
    const qsizetype n = tasks.count();
    const auto at = [](qsizetype i) { return static_cast<std::size_t>(i); };
    // Each task's predecessors by position, all in one array (first[p] to first[p + 1]): the first task
    // of a number is the one a link names. A plan's tasks follow tasks above them; when every link
    // does, no link can lead back to where it started and there is nothing more to look for.
    std::vector<qsizetype> first(at(n) + 1, 0);
    std::vector<qsizetype> predecessors;
    predecessors.reserve(at(n));
    bool onlyBackwards = true;
    for (qsizetype p = 0; p < n; ++p) {
        for (int number : tasks.at(p).m_preds.taskNo)
            if (const qsizetype q = number > 0 ? tasks.indexOfTaskNo(number) : -1; q >= 0) {
                predecessors.push_back(q);
                onlyBackwards = onlyBackwards && q < p;
            }
        first[at(p) + 1] = qsizetype(predecessors.size());
    }
    if (onlyBackwards)
        return;

    // Strongly connected parts (Tarjan's), walked without recursion so that a long chain of links
    // cannot run out of stack. A part's members leave the stack together, side by side in members.
    constexpr qsizetype kUnseen = -1;
    std::vector<qsizetype> index(at(n), kUnseen);
    std::vector<qsizetype> low(at(n), 0);
    std::vector<bool> onStack(at(n), false);
    std::vector<qsizetype> stack;
    std::vector<qsizetype> part(at(n), -1);
    std::vector<qsizetype> members;
    std::vector<qsizetype> partStart;
    qsizetype next = 0;
    struct Frame {
        qsizetype task;
        qsizetype edge;
    };
    std::vector<Frame> walk;
    for (qsizetype root = 0; root < n; ++root) {
        if (index[at(root)] != kUnseen)
            continue;
        walk.push_back({ root, first[at(root)] });
        while (!walk.empty()) {
            Frame& f = walk.back();
            const std::size_t v = at(f.task);
            if (index[v] == kUnseen) {
                index[v] = low[v] = next++;
                stack.push_back(f.task);
                onStack[v] = true;
            }
            if (f.edge < first[v + 1]) {
                const std::size_t w = at(predecessors[at(f.edge++)]);
                if (index[w] == kUnseen)
                    walk.push_back({ qsizetype(w), first[w] });
                else if (onStack[w])
                    low[v] = std::min(low[v], index[w]);
                continue;
            }
            if (low[v] == index[v]) {
                partStart.push_back(qsizetype(members.size()));
                qsizetype w;
                do {
                    w = stack.back();
                    stack.pop_back();
                    onStack[at(w)] = false;
                    part[at(w)] = qsizetype(partStart.size() - 1);
                    members.push_back(w);
                } while (w != f.task);
            }
            const qsizetype done = f.task;
            walk.pop_back();
            if (!walk.empty()) {
                const std::size_t parent = at(walk.back().task);
                low[parent] = std::min(low[parent], low[at(done)]);
            }
        }
    }
    partStart.push_back(qsizetype(members.size()));

    // A part of several tasks is a circle, and so is a task that follows itself.
    std::vector<bool> circular(partStart.size() - 1, false);
    for (qsizetype p = 0; p < n; ++p)
        for (qsizetype e = first[at(p)]; e < first[at(p) + 1]; ++e) {
            const qsizetype q = predecessors[at(e)];
            if (part[at(p)] == part[at(q)]) {
                circular[at(part[at(p)])] = true;
                m_links.insert({ tasks.at(p).m_nTaskNo, tasks.at(q).m_nTaskNo });
            }
        }
    for (std::size_t i = 0; i < circular.size(); ++i)
        if (circular[i]) {
            std::vector<qsizetype> circle(members.begin() + partStart[i], members.begin() + partStart[i + 1]);
            std::sort(circle.begin(), circle.end());
            m_circles.push_back(std::move(circle));
        }
    std::sort(m_circles.begin(), m_circles.end());
}

} // namespace dravik
