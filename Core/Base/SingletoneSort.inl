#pragma once

#include <algorithm>

namespace base
{

namespace detail
{

template <class T>
std::ptrdiff_t IndexOf(const std::vector<T>& items, const T& item)
{
    auto found = std::find(items.begin(), items.end(), item);
    return found == items.end() ? -1 : found - items.begin();
}

// One pass of the swap sort; true when it changed anything.
template <class T, class DepsFn>
bool SwapPass(std::vector<T>& items, const std::vector<std::pair<T, T>>& pairs,
              DepsFn& dependencies)
{
    bool swapped = false;
    for (std::size_t p = 0; p < items.size() && !swapped; ++p)
    {
        for (const T& dependency : dependencies(items[p]))
        {
            std::ptrdiff_t r = IndexOf(items, dependency);
            if (r >= 0 && std::size_t(r) < p)
            {
                std::swap(items[std::size_t(r)], items[p]);
                swapped = true;
                break;
            }
        }
    }
    for (const auto& pair : pairs)
    {
        std::ptrdiff_t first = IndexOf(items, pair.first);
        std::ptrdiff_t second = IndexOf(items, pair.second);
        if (first >= 0 && second >= 0 && second < first)
        {
            std::swap(items[std::size_t(first)], items[std::size_t(second)]);
            swapped = true;
        }
    }
    return swapped;
}

// Stable topological sort: repeatedly takes the earliest item that nothing
// still waiting must precede; when none is free (a cycle), the earliest item.
template <class T, class DepsFn>
void StableTopologicalSort(std::vector<T>& items, const std::vector<std::pair<T, T>>& pairs,
                           DepsFn& dependencies)
{
    // before[i] holds the items that must be destroyed before items[i].
    std::vector<std::vector<std::size_t>> before(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        for (const T& dependency : dependencies(items[i]))
        {
            std::ptrdiff_t d = IndexOf(items, dependency);
            if (d >= 0 && std::size_t(d) != i)
            {
                before[std::size_t(d)].push_back(i);
            }
        }
    }
    for (const auto& pair : pairs)
    {
        std::ptrdiff_t first = IndexOf(items, pair.first);
        std::ptrdiff_t second = IndexOf(items, pair.second);
        if (first >= 0 && second >= 0 && first != second)
        {
            before[std::size_t(second)].push_back(std::size_t(first));
        }
    }

    std::vector<bool> done(items.size(), false);
    std::vector<T> sorted;
    while (sorted.size() < items.size())
    {
        std::size_t pick = items.size();
        for (std::size_t i = 0; i < items.size() && pick == items.size(); ++i)
        {
            if (done[i])
            {
                continue;
            }
            bool free = std::all_of(before[i].begin(), before[i].end(),
                                    [&](std::size_t b) { return done[b]; });
            if (free)
            {
                pick = i;
            }
        }
        if (pick == items.size())
        {
            pick = std::size_t(std::find(done.begin(), done.end(), false) - done.begin());
        }
        done[pick] = true;
        sorted.push_back(items[pick]);
    }
    items = std::move(sorted);
}

} // namespace detail

template <class T, class DepsFn>
void SortForTeardown(std::vector<T>& items, const std::vector<std::pair<T, T>>& pairs,
                     DepsFn dependencies, const std::vector<T>& last)
{
    // An acyclic order settles long before this many passes.
    const std::size_t maxPasses = items.size() * items.size() + pairs.size() + 4;
    std::size_t pass = 0;
    while (detail::SwapPass(items, pairs, dependencies))
    {
        if (++pass > maxPasses)
        {
            detail::StableTopologicalSort(items, pairs, dependencies);
            break;
        }
    }
    std::stable_partition(items.begin(), items.end(),
                          [&](const T& item) { return detail::IndexOf(last, item) < 0; });
}

} // namespace base
