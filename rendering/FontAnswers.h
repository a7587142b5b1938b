// Answers about the installed fonts kept for the process: asking the font database or a font file again is slow,
// and rendering threads ask the same questions for every barcode of a kind.
#pragma once

#include "rendering/TextLayout.h"

#include <cstddef>
#include <map>
#include <mutex>

namespace Rendering
{

/// A map from questions to answers, safe to use from any thread, forgotten when fonts are added (fontGeneration)
/// and emptied when it reaches `limit` answers.
template <typename Key, typename Value>
class FontAnswers
{
public:
    explicit FontAnswers(std::size_t limit) : m_limit(limit) {}

    /// The kept answer to `key`, or compute() (called without the lock held) kept from now on.
    template <typename Compute>
    Value get(const Key& key, Compute compute)
    {
        const int generation = fontGeneration();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_generation != generation)
            {
                m_answers.clear();
                m_generation = generation;
            }
            const auto found = m_answers.find(key);
            if (found != m_answers.end())
                return found->second;
        }
        Value value = compute();
        std::lock_guard<std::mutex> lock(m_mutex);
        // An answer computed while fonts were added may be out of date: not kept.
        if (m_generation != generation)
            return value;
        if (m_answers.size() >= m_limit)
            m_answers.clear();
        m_answers.emplace(key, value);
        return value;
    }

private:
    const std::size_t m_limit;
    std::mutex m_mutex;
    std::map<Key, Value> m_answers;
    int m_generation = 0;
};

} // namespace Rendering
