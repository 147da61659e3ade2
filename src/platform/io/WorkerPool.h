#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace plat {

// A few threads for work that must not hold up the frame: decoding pictures and sounds. Tasks
// run in the order posted, several at once; they must not touch the display list or the clock
// (their results go back to the main thread, which picks them up between frames).
class WorkerPool {
  public:
    // The process's pool: one thread per core, up to eight.
    static WorkerPool& shared();

    explicit WorkerPool(unsigned threads);
    // Drops tasks not yet started and waits for those running.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void post(std::function<void()> task);
    unsigned threadCount() const { return static_cast<unsigned>(_threads.size()); }

  private:
    void work();

    std::mutex _mutex;
    std::condition_variable _cv;
    std::deque<std::function<void()>> _tasks;
    bool _quit = false;
    std::vector<std::thread> _threads;
};

}  // namespace plat
