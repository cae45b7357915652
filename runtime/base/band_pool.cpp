// The band threads: started on first use, asleep between frames, joined when the program ends.
#include "base/band_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace rt {
namespace {

// Up to fourteen helpers beside the caller: a frame has only thirty-two bands, and the busiest take a
// tenth of a frame's drawing each. Frames with less to draw wake fewer of them.
constexpr unsigned kHelpersMax = 14;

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
        finish();
        {
            std::lock_guard<std::mutex> lock(m_);
            quit_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }
    int threads() const { return int(threads_.size()) + 1; }

    void run(int bands, const std::function<void(int)>& work, int threads) {
        if (alone(bands, threads)) return run_here(bands, work);
        begin(bands, &work, nullptr, threads - 1);
        finish();
    }

    void start(int bands, std::function<void(int)> work, int threads) {
        if (alone(bands, threads)) return run_here(bands, work);
        begin(bands, nullptr, &work, threads);
    }

    void finish() {
        std::unique_lock<std::mutex> lock(m_);
        end(lock);
    }

  private:
    bool alone(int bands, int threads) const { return threads_.empty() || bands <= 1 || threads == 1; }
    // Every band on the caller's thread, once the round under way is done.
    void run_here(int bands, const std::function<void(int)>& work) {
        finish();
        for (int b = 0; b < bands; ++b) work(b);
    }

    // Begins a round over `bands` of `work` (or of `own`, kept until the round ends), waking
    // `helpers` of the pool's threads (all if not above 0). A round under way ends first.
    void begin(int bands, const std::function<void(int)>* work, std::function<void(int)>* own, int helpers) {
        {
            std::unique_lock<std::mutex> lock(m_);
            end(lock);
            if (own) owned_ = std::move(*own), work = &owned_;
            active_ = true;
            work_ = work;
            bands_ = bands;
            next_.store(0);
            done_ = 0;
            ++round_;
        }
        // Only as many helpers as asked for are woken: the others sleep on.
        if (helpers <= 0 || helpers >= int(threads_.size()))
            wake_.notify_all();
        else
            for (int i = 0; i < helpers; ++i) wake_.notify_one();
    }

    // Ends the round under way, if any, with the lock held: the caller takes the bands still
    // untaken, then waits for the helpers (or for another thread already ending it).
    void end(std::unique_lock<std::mutex>& lock) {
        while (active_) {
            if (ending_) {
                finished_.wait(lock, [&] { return !active_; });
                continue;
            }
            ending_ = true;
            join(lock);
            // Every helper that joined this round must be out of it before its work dies and the
            // next round resets the band counter.
            finished_.wait(lock, [&] { return done_ == bands_ && joined_ == 0; });
            work_ = nullptr;
            owned_ = nullptr;
            active_ = ending_ = false;
            finished_.notify_all();
        }
    }

    // Works bands of the round under way until none is left, with the lock let go meanwhile.
    void join(std::unique_lock<std::mutex>& lock) {
        const std::function<void(int)>& work = *work_;
        const int bands = bands_;
        ++joined_;
        lock.unlock();
        int n = 0;
        for (int b; (b = next_.fetch_add(1)) < bands; ++n) work(b);
        lock.lock();
        done_ += n;
        --joined_;
    }
    void serve() {
        unsigned long long seen = 0;
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            wake_.wait(lock, [&] { return quit_ || round_ != seen; });
            if (quit_) return;
            seen = round_;
            // A helper that wakes after its round ended finds no work and sleeps again.
            if (!work_) continue;
            join(lock);
            if (done_ == bands_ && joined_ == 0) finished_.notify_all();
        }
    }

    std::vector<std::thread> threads_;
    std::mutex m_;
    std::condition_variable wake_, finished_;
    const std::function<void(int)>* work_ = nullptr;
    std::function<void(int)> owned_; // a started round's work
    int bands_ = 0, done_ = 0, joined_ = 0;
    bool active_ = false, ending_ = false; // a round is under way; somebody is ending it
    std::atomic<int> next_{0};
    unsigned long long round_ = 0;
    bool quit_ = false;
};

Pool& pool() {
    static Pool p;
    return p;
}

} // namespace

void bands_run(int bands, const std::function<void(int)>& work, int threads) {
    pool().run(bands, work, threads);
}
void bands_start(int bands, std::function<void(int)> work, int threads) {
    pool().start(bands, std::move(work), threads);
}
void bands_finish() { pool().finish(); }
int bands_threads() { return pool().threads(); }

} // namespace rt
