#include "core/model/link_circles.h"

#include "core/model/task_list.h"

#include <algorithm>

namespace dravik {

LinkCircles::LinkCircles(const CTaskList& tasks)
{
    const qsizetype n = tasks.count();
    // Each task's predecessors by position: the first task of a number is the one a link names.
    std::vector<std::vector<qsizetype>> predecessors(static_cast<std::size_t>(n));
    bool anyLink = false;
    for (qsizetype p = 0; p < n; ++p)
        for (int number : tasks.at(p).m_preds.taskNo)
            if (const qsizetype q = number > 0 ? tasks.indexOfTaskNo(number) : -1; q >= 0) {
                predecessors[static_cast<std::size_t>(p)].push_back(q);
                anyLink = true;
            }
    if (!anyLink)
        return;

    // Strongly connected parts (Tarjan's), walked without recursion so that a long chain of links
    // cannot run out of stack.
    constexpr qsizetype kUnseen = -1;
    std::vector<qsizetype> index(static_cast<std::size_t>(n), kUnseen);
    std::vector<qsizetype> low(static_cast<std::size_t>(n), 0);
    std::vector<bool> onStack(static_cast<std::size_t>(n), false);
    std::vector<qsizetype> stack;
    std::vector<qsizetype> part(static_cast<std::size_t>(n), -1);
    std::vector<std::vector<qsizetype>> parts;
    qsizetype next = 0;
    struct Frame {
        qsizetype task;
        std::size_t edge;
    };
    std::vector<Frame> walk;
    for (qsizetype root = 0; root < n; ++root) {
        if (index[static_cast<std::size_t>(root)] != kUnseen)
            continue;
        walk.push_back({ root, 0 });
        while (!walk.empty()) {
            Frame& f = walk.back();
            const auto v = static_cast<std::size_t>(f.task);
            if (f.edge == 0 && index[v] == kUnseen) {
                index[v] = low[v] = next++;
                stack.push_back(f.task);
                onStack[v] = true;
            }
            if (f.edge < predecessors[v].size()) {
                const auto w = static_cast<std::size_t>(predecessors[v][f.edge++]);
                if (index[w] == kUnseen)
                    walk.push_back({ qsizetype(w), 0 });
                else if (onStack[w])
                    low[v] = std::min(low[v], index[w]);
                continue;
            }
            if (low[v] == index[v]) {
                std::vector<qsizetype> members;
                qsizetype w;
                do {
                    w = stack.back();
                    stack.pop_back();
                    onStack[static_cast<std::size_t>(w)] = false;
                    part[static_cast<std::size_t>(w)] = qsizetype(parts.size());
                    members.push_back(w);
                } while (w != f.task);
                parts.push_back(std::move(members));
            }
            const qsizetype done = f.task;
            walk.pop_back();
            if (!walk.empty()) {
                const auto parent = static_cast<std::size_t>(walk.back().task);
                low[parent] = std::min(low[parent], low[static_cast<std::size_t>(done)]);
            }
        }
    }

    // A part of several tasks is a circle, and so is a task that follows itself.
    std::vector<bool> circular(parts.size(), false);
    for (qsizetype p = 0; p < n; ++p)
        for (qsizetype q : predecessors[static_cast<std::size_t>(p)])
            if (part[static_cast<std::size_t>(p)] == part[static_cast<std::size_t>(q)]) {
                circular[static_cast<std::size_t>(part[static_cast<std::size_t>(p)])] = true;
                m_links.insert({ tasks.at(p).m_nTaskNo, tasks.at(q).m_nTaskNo });
            }
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (circular[i]) {
            std::sort(parts[i].begin(), parts[i].end());
            m_circles.push_back(std::move(parts[i]));
        }
    std::sort(m_circles.begin(), m_circles.end());
}

} // namespace dravik
