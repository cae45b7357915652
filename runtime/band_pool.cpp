// The band threads: started on first use, asleep between frames, joined when the program ends.
#include "band_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace rt {
namespace {

// Up to seven helpers beside the caller: a frame has only sixteen bands, and the machine other work.
constexpr unsigned kHelpersMax = 7;

class Pool {
  public:
    Pool() {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        unsigned helpers = std::min(kHelpersMax, cores - 1);
        // NIGHTACRE_DRAW_THREADS=n sets the threads drawing, the caller's included (1: no helpers).
        if (const char* v = std::getenv("NIGHTACRE_DRAW_THREADS"); v && std::atoi(v) > 0)
            helpers = std::min(unsigned(std::atoi(v)) - 1, 15u);
        for (unsigned i = 0; i < helpers; ++i) threads_.emplace_back([this] { serve(); });
    }
    ~Pool() {
        {
            std::lock_guard<std::mutex> lock(m_);
            quit_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }
    int threads() const { return int(threads_.size()) + 1; }

    void run(int bands, const std::function<void(int)>& work) {
        if (threads_.empty() || bands <= 1) {
            for (int b = 0; b < bands; ++b) work(b);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_);
            work_ = &work;
            bands_ = bands;
            next_.store(0);
            done_ = 0;
            ++round_;
        }
        wake_.notify_all();
        const int mine = take(work);
        std::unique_lock<std::mutex> lock(m_);
        done_ += mine;
        finished_.wait(lock, [&] { return done_ == bands_; });
        work_ = nullptr;
    }

  private:
    // Works bands until none is left; returns how many this thread did.
    int take(const std::function<void(int)>& work) {
        int n = 0;
        for (int b; (b = next_.fetch_add(1)) < bands_; ++n) work(b);
        return n;
    }
    void serve() {
        unsigned long long seen = 0;
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            wake_.wait(lock, [&] { return quit_ || round_ != seen; });
            if (quit_) return;
            seen = round_;
            const std::function<void(int)>* work = work_;
            lock.unlock();
            const int n = work ? take(*work) : 0;
            lock.lock();
            done_ += n;
            if (done_ == bands_) finished_.notify_one();
        }
    }

    std::vector<std::thread> threads_;
    std::mutex m_;
    std::condition_variable wake_, finished_;
    const std::function<void(int)>* work_ = nullptr;
    int bands_ = 0, done_ = 0;
    std::atomic<int> next_{0};
    unsigned long long round_ = 0;
    bool quit_ = false;
};

Pool& pool() {
    static Pool p;
    return p;
}

} // namespace

void bands_run(int bands, const std::function<void(int)>& work) { pool().run(bands, work); }
int bands_threads() { return pool().threads(); }

} // namespace rt
