#pragma once
// Update steps that cost less many at a time than one by one: a script
// runtime's calls into its interpreter, where one protected entry can serve
// a run of scripts instead of one entry each. A component kind names its
// runner (Component::Runner); in the Update pass the world hands each run of
// consecutive components of one runner to it. The order of the updates, and
// which of them run, stay those of the one-by-one pass.
#include <cstddef>
#include <vector>

namespace gs {

class Component;
class UpdateRunner;

// One run of the Update pass, handed out a component at a time.
class UpdateRun {
public:
    // The next component of the run whose Update is due at its turn (an
    // earlier update may have destroyed or disabled it), or nullptr when the
    // run is over: the pass has reached its end or a component of another
    // runner. After Decline, always nullptr.
    Component* Next();
    // The world updates the component Next() gave last one by one (its
    // Update()), then hands the rest of the run to the runner again. The
    // runner returns without asking for more.
    void Decline() { mDeclined = true; }

    // The component Next() gave last; nullptr before the first.
    Component* Last() const { return mLast; }

private:
    friend class World;
    UpdateRun(const std::vector<Component*>& list, std::size_t first, std::size_t end, const UpdateRunner* runner)
        : mList(&list), mNext(first), mEnd(end), mRunner(runner) {}

    // By index into the world's list: an update may add components (the
    // list may move), never remove or reorder them during the pass.
    const std::vector<Component*>* mList;
    std::size_t mNext, mEnd;
    const UpdateRunner* mRunner;
    Component* mLast = nullptr;
    bool mDeclined = false;
};

class UpdateRunner {
public:
    virtual ~UpdateRunner() = default;
    // Runs the Update of each component run.Next() gives, until it gives
    // nullptr or the runner declines one. Called in the world's frame, like
    // Update itself; an exception it lets out is reported against
    // run.Last() and the pass goes on after it.
    virtual void Run(UpdateRun& run) = 0;
};

}  // namespace gs
