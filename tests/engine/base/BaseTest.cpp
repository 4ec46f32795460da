/*
 * Checks object lifetime through the autorelease pool and RefPtr, work handed to the engine
 * thread, and assertions that log and carry on. The pool and the queue are both worked off once
 * per frame, and what is added during that work waits for the next frame. The tests therefore step
 * single frames and compare the order in which things were destroyed or run.
 */
#include <gmock/gmock.h>

#include <thread>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/HandOffQueue.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "tests/support/EngineTest.h"

using testing::ElementsAre;

namespace clinic {
namespace test {
namespace {

class Tracked : public engine::Ref {
public:
    explicit Tracked(std::vector<std::string>* out, std::string name) : m_out(out), m_name(std::move(name)) {}
    // Writes the name down on destruction, so the vector shows which objects are gone and in what
    // order. The vector has to outlive the object.
    ~Tracked() override { m_out->push_back(m_name); }

private:
    std::vector<std::string>* m_out;
    std::string m_name;
};

class BaseTest : public EngineTest {};

TEST_F(BaseTest, PoolReleasesAtTheFrameEndAndDefersWhatIsAutoreleasedWhileDraining) {
    std::vector<std::string> gone;
    auto* kept = new Tracked(&gone, "kept");
    kept->autorelease();
    // The pool takes over the reference that came with new. This second one lets the object
    // survive the drain.
    kept->retain();
    struct Chain : Tracked {
        using Tracked::Tracked;
        std::vector<std::string>* out = nullptr;
        // Runs while the pool is draining, since the pool holds the last reference to the chain.
        // The new object therefore enters the pool in mid-drain.
        ~Chain() override { (new Tracked(out, "late"))->autorelease(); }
    };
    auto* chain = new Chain(&gone, "chain");
    chain->out = &gone;
    chain->autorelease();
    stepFrames(1);
    EXPECT_THAT(gone, ElementsAre("chain"));
    EXPECT_EQ(engine::AutoreleasePool::getInstance()->size(), 1u) << "'late' waits for the next drain";
    stepFrames(1);
    EXPECT_THAT(gone, ElementsAre("chain", "late"));
    {
        engine::RefPtr<Tracked> holder(kept);
        // Gives up the reference taken by hand, leaving the holder's. The copy raises the count to
        // 2, and the object dies when both leave the block.
        kept->release();
        engine::RefPtr<Tracked> copy = holder;
        EXPECT_EQ(kept->getReferenceCount(), 2u);
    }
    EXPECT_THAT(gone, ElementsAre("chain", "late", "kept"));
}

TEST_F(BaseTest, HandOffsRunInOrderOnTheEngineThreadAtTheStartOfAFrame) {
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) engine::HandOffQueue::getInstance()->post([&ran, i] { ran.push_back(i); });
    });
    // After the join all three worker posts are in the queue, so the 9 posted next is sure to come
    // behind them.
    worker.join();
    engine::HandOffQueue::getInstance()->post([&] {
        ran.push_back(9);
        // Posted while draining: waits for the next frame.
        engine::HandOffQueue::getInstance()->post([&] { ran.push_back(10); });
    });
    EXPECT_TRUE(ran.empty());
    stepFrames(1);
    EXPECT_THAT(ran, ElementsAre(0, 1, 2, 9));
    stepFrames(1);
    EXPECT_THAT(ran, ElementsAre(0, 1, 2, 9, 10));
}

TEST_F(BaseTest, AssertionsLogAndNeverAbort) {
    int after = 0;
    expectAssertion(
        [&] {
            ENGINE_ASSERT(1 + 1 == 3, "arithmetic is off");
            ++after;
        },
        "arithmetic");
    // The statement after the failed assertion was reached, so the assertion did not leave the
    // lambda.
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(logContains("Assert failed: arithmetic is off"));
    const auto lines = logLines();
    const bool androidLine = std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& l) {
        return l.priority == engine::LogPriority::Error && l.text.find("line:") != std::string::npos;
    });
    EXPECT_TRUE(androidLine) << "an error-priority line with file, function and line";
}

}  // namespace
}  // namespace test
}  // namespace clinic
