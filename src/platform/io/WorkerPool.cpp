#include "platform/io/WorkerPool.h"

#include <SDL.h>

#include <algorithm>

namespace plat {

WorkerPool& WorkerPool::shared() {
    static WorkerPool pool(std::clamp(std::thread::hardware_concurrency(), 2u, 8u));
    return pool;
}

WorkerPool::WorkerPool(unsigned threads) {
    for (unsigned i = 0; i < std::max(1u, threads); ++i) _threads.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _quit = true;
        _tasks.clear();
    }
    _cv.notify_all();
    for (auto& t : _threads)
        if (t.joinable()) t.join();
}

void WorkerPool::post(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _tasks.push_back(std::move(task));
    }
    _cv.notify_one();
}

void WorkerPool::work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _cv.wait(lock, [this] { return _quit || !_tasks.empty(); });
            if (_quit) break;
            task = std::move(_tasks.front());
            _tasks.pop_front();
        }
        task();
    }
    // SDL keeps per-thread error text; only its own threads free it by themselves.
    SDL_TLSCleanup();
}

}  // namespace plat
