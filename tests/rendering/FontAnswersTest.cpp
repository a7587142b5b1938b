// Answers kept across threads: computed once while several threads ask, and forgotten with the fonts.
#include "rendering/FontAnswers.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{

constexpr int THREADS = 8;

} // namespace

TEST(FontAnswers, ComputesOnceWhileThreadsAskTogether)
{
    struct Case
    {
        const char* name;
        int keys; // threads ask for key (thread number % keys)
    };
    const Case cases[] = {{"one key", 1}, {"two keys", 2}, {"a key each", THREADS}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Rendering::FontAnswers<int, int> answers(100);
        std::atomic<int> asking{0};
        std::atomic<int> computations{0};
        std::vector<int> results(THREADS);
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t)
            threads.emplace_back([&, t] {
                const int key = t % c.keys;
                ++asking;
                results[t] = answers.get(key, [&] {
                    ++computations;
                    // Holds the computation until every thread has asked, so that the others meet it under way.
                    while (asking < THREADS)
                        std::this_thread::yield();
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    return key * 10 + 1;
                });
            });
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(computations, c.keys);
        for (int t = 0; t < THREADS; ++t)
            EXPECT_EQ(results[t], (t % c.keys) * 10 + 1) << "thread " << t;
    }
}

TEST(FontAnswers, FailedOrOutdatedComputationsAreNotKept)
{
    Rendering::FontAnswers<int, int> answers(2);
    int computations = 0;
    const auto compute = [&] { return ++computations; };

    // A computation that throws leaves the question open.
    EXPECT_THROW(answers.get(1, []() -> int { throw std::runtime_error("no font"); }), std::runtime_error);
    EXPECT_EQ(answers.get(1, compute), 1);
    EXPECT_EQ(answers.get(1, compute), 1);

    // An answer computed while fonts were added is given but not kept; answers from before are forgotten.
    EXPECT_EQ(answers.get(2,
                          [&] {
                              Rendering::fontsChanged();
                              return compute();
                          }),
              2);
    EXPECT_EQ(answers.get(2, compute), 3);
    EXPECT_EQ(answers.get(1, compute), 4);
    EXPECT_EQ(answers.get(2, compute), 3);

    // Asking the same question from inside its own computation computes it again instead of waiting for itself.
    EXPECT_EQ(answers.get(5, [&] { return answers.get(5, [] { return 50; }) + 1; }), 51);
    EXPECT_EQ(answers.get(5, compute), 51);

    // At the limit the answers are forgotten.
    EXPECT_EQ(answers.get(6, compute), 5);
    EXPECT_EQ(answers.get(1, compute), 6);
}
