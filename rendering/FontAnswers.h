// Answers about the installed fonts kept for the process: asking the font database or a font file again is slow,
// and rendering threads ask the same questions for every barcode of a kind.
#pragma once

#include "rendering/TextLayout.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace Rendering
{

/// A map from questions to answers, safe to use from any thread, forgotten when fonts are added (fontGeneration)
/// and emptied of its answers when it reaches `limit` of them.
template <typename Key, typename Value> class FontAnswers
{
public:
    explicit FontAnswers(std::size_t limit) : m_limit(limit) {}

    /// The kept answer to `key`, or compute() kept from now on. compute() runs without the lock held; a thread asking
    /// while another computes the same key waits for that answer instead of computing it again. compute() may ask
    /// other FontAnswers, but asking this one for the key it computes gets that key computed once more, not kept.
    /// When compute() throws, the exception goes to its caller, and threads that waited compute in turn.
    template <typename Compute> Value get(const Key& key, Compute compute)
    {
        const int generation = fontGeneration();
        std::unique_lock<std::mutex> lock(m_mutex);
        std::uint64_t ticket = 0;
        for (;;)
        {
            // A caller that read the generation before fonts were added gets an answer that is not kept.
            if (generation < m_generation)
            {
                lock.unlock();
                return compute();
            }
            if (generation > m_generation)
            {
                m_answers.clear();
                m_generation = generation;
            }
            const auto found = m_answers.find(key);
            if (found == m_answers.end())
            {
                if (m_answers.size() >= m_limit)
                    forgetAnswers();
                ticket = ++m_tickets;
                m_answers.emplace(key, Slot{std::nullopt, ticket, std::this_thread::get_id()});
                break;
            }
            if (found->second.value)
                return *found->second.value;
            if (found->second.owner == std::this_thread::get_id())
            {
                lock.unlock();
                return compute();
            }
            m_computed.wait(lock);
        }
        lock.unlock();
        try
        {
            Value value = compute();
            lock.lock();
            const auto mine = m_answers.find(key);
            if (mine != m_answers.end() && mine->second.ticket == ticket)
            {
                // An answer computed while fonts were added may be out of date: not kept.
                if (fontGeneration() == generation)
                    mine->second.value = value;
                else
                    m_answers.erase(mine);
            }
            m_computed.notify_all();
            return value;
        }
        catch (...)
        {
            if (!lock.owns_lock())
                lock.lock();
            const auto mine = m_answers.find(key);
            if (mine != m_answers.end() && mine->second.ticket == ticket)
                m_answers.erase(mine);
            m_computed.notify_all();
            throw;
        }
    }

private:
    /// An answer, or a computation under way on thread `owner` while `value` is empty.
    struct Slot
    {
        std::optional<Value> value;
        std::uint64_t ticket;
        std::thread::id owner;
    };

    /// Drops the answers, keeping the computations under way for the threads waiting on them.
    void forgetAnswers()
    {
        for (auto i = m_answers.begin(); i != m_answers.end();)
            i = i->second.value ? m_answers.erase(i) : std::next(i);
    }

    const std::size_t m_limit;
    std::mutex m_mutex;
    std::condition_variable m_computed;
    std::map<Key, Slot> m_answers;
    std::uint64_t m_tickets = 0;
    int m_generation = 0;
};

} // namespace Rendering
