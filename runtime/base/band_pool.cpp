// The band threads: started with the pool, asleep between rounds, joined when it goes. A round's
// bands are handed out by one counter; whoever ends the round takes the bands still untaken and
// waits for the helpers to leave it, so its work may die as soon as the round has ended.
#include "base/band_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

namespace rt {

struct BandPool::State {
    ThreadStarter start;
    std::vector<std::thread> threads; // helper i serves while i < wanted
    std::mutex m;
    std::condition_variable wake, finished;
    const std::function<void(int)>* work = nullptr;
    std::function<void(int)> owned;      // a started round's work
    int bands = 0, joined = 0;           // the round's bands; threads working on them
    bool active = false, ending = false; // a round is under way; somebody is ending it
    std::atomic<int> next{0};            // the next band to take
    unsigned long long round = 0;
    int wanted = 0;
    std::exception_ptr error; // the first a band threw, until the round's end gives it out
    std::string shortfall;

    bool alone(int n, int threads_asked) const { return threads.empty() || n <= 1 || threads_asked == 1; }

    // Works bands of the round under way until none is left, with the lock let go meanwhile. A band
    // that throws ends the round for every thread: no band is handed out after it.
    void join(std::unique_lock<std::mutex>& lock) {
        const std::function<void(int)>& w = *work;
        const int n = bands;
        ++joined;
        lock.unlock();
        for (int b; (b = next.fetch_add(1)) < n;) {
            try {
                w(b);
            } catch (...) {
                std::lock_guard<std::mutex> hold(m);
                if (!error) error = std::current_exception();
                next.store(n);
            }
        }
        lock.lock();
        --joined;
    }

    // Ends the round under way, if any, with the lock held: the caller takes the bands still
    // untaken, then waits for the helpers (or for another thread already ending it). A band's
    // exception comes out here.
    void end(std::unique_lock<std::mutex>& lock) {
        while (active) {
            if (ending) {
                finished.wait(lock, [&] { return !active; });
                continue;
            }
            ending = true;
            join(lock);
            // Every helper that joined must be out before the work dies and the next round resets
            // the band counter; one that joins from here on finds no band left.
            finished.wait(lock, [&] { return joined == 0; });
            work = nullptr;
            owned = nullptr;
            active = ending = false;
            finished.notify_all();
        }
        if (error) std::rethrow_exception(std::exchange(error, nullptr));
    }

    // Begins a round over `n` bands of `w` (or of `own`, kept until the round ends), waking
    // `helpers` of the pool's threads (all if not above 0). A round under way ends first.
    void begin(int n, const std::function<void(int)>* w, std::function<void(int)>* own, int helpers) {
        {
            std::unique_lock<std::mutex> lock(m);
            end(lock);
            if (own) owned = std::move(*own), w = &owned;
            active = true;
            work = w;
            bands = n;
            next.store(0);
            ++round;
        }
        // Only as many helpers as asked for are woken: the others sleep on.
        if (helpers <= 0 || helpers >= int(threads.size()))
            wake.notify_all();
        else
            for (int i = 0; i < helpers; ++i) wake.notify_one();
    }

    void serve(int index) {
        unsigned long long seen = 0;
        std::unique_lock<std::mutex> lock(m);
        for (;;) {
            wake.wait(lock, [&] { return index >= wanted || round != seen; });
            if (index >= wanted) return;
            seen = round;
            // A helper that wakes after its round ended finds no work and sleeps again.
            if (!work) continue;
            join(lock);
            if (joined == 0) finished.notify_all();
        }
    }

    // Starts helpers up to `helpers`, with the lock held (they wait for it before they serve). A
    // refusal leaves the pool with those it has.
    void grow(int helpers) {
        const int had = int(threads.size());
        threads.reserve(std::size_t(helpers));
        wanted = helpers;
        for (int i = had; i < helpers; ++i) {
            try {
                threads.push_back(start([this, i] { serve(i); }));
            } catch (const std::exception& e) {
                shortfall = "the system started " + std::to_string(i) + " of " + std::to_string(helpers) +
                            " drawing threads (" + e.what() + "); drawing goes on with " +
                            (i == 0 ? "the game's thread alone" : "those");
                break;
            }
        }
        wanted = int(threads.size());
    }
};

BandPool::BandPool(int helpers, ThreadStarter start) : s_(std::make_unique<State>()) {
    s_->start =
        start ? std::move(start) : [](std::function<void()> serve) { return std::thread(std::move(serve)); };
    std::lock_guard<std::mutex> lock(s_->m);
    s_->grow(std::max(0, helpers));
}

BandPool::~BandPool() {
    {
        std::unique_lock<std::mutex> lock(s_->m);
        try {
            s_->end(lock);
        } catch (...) {
            // Nobody is left to take a band's exception.
        }
        s_->wanted = 0;
    }
    s_->wake.notify_all();
    for (auto& t : s_->threads) t.join();
}

void BandPool::run(int bands, const std::function<void(int)>& work, int threads) {
    if (s_->alone(bands, threads)) {
        finish();
        for (int b = 0; b < bands; ++b) work(b);
        return;
    }
    s_->begin(bands, &work, nullptr, threads - 1);
    finish();
}

void BandPool::start(int bands, std::function<void(int)> work, int threads) {
    if (s_->alone(bands, threads)) {
        finish();
        // Kept for finish(), as a started round's exception would be.
        try {
            for (int b = 0; b < bands; ++b) work(b);
        } catch (...) {
            std::lock_guard<std::mutex> lock(s_->m);
            s_->error = std::current_exception();
        }
        return;
    }
    s_->begin(bands, nullptr, &work, threads);
}

void BandPool::finish() {
    std::unique_lock<std::mutex> lock(s_->m);
    s_->end(lock);
}

int BandPool::threads() const { return int(s_->threads.size()) + 1; }
const std::string& BandPool::shortfall() const { return s_->shortfall; }

void BandPool::resize(int helpers) {
    helpers = std::max(0, helpers);
    std::vector<std::thread> leaving;
    {
        std::unique_lock<std::mutex> lock(s_->m);
        s_->end(lock);
        if (helpers >= int(s_->threads.size())) {
            s_->shortfall.clear();
            s_->grow(helpers);
            return;
        }
        s_->wanted = helpers;
        for (std::size_t i = std::size_t(helpers); i < s_->threads.size(); ++i)
            leaving.push_back(std::move(s_->threads[i]));
        s_->threads.resize(std::size_t(helpers));
    }
    s_->wake.notify_all();
    for (auto& t : leaving) t.join();
}

namespace {

// Up to fourteen helpers beside the caller: a frame has only thirty-two bands, and the busiest take a
// tenth of a frame's drawing each. Frames with less to draw wake fewer of them.
constexpr int kHelpersMax = 14;

struct Process {
    int cpus = int(std::max(1u, std::thread::hardware_concurrency()));
    int kept = 0; // CPUs kept for threads of the caller's own
    bool said = false;

    int helpers() const {
        int n = cpus - 1 - kept;
        if (const char* v = std::getenv("NIGHTACRE_DRAW_THREADS"); v && std::atoi(v) > 0)
            n = std::min(n, std::atoi(v) - 1);
        return std::clamp(n, 0, kHelpersMax);
    }
    // A shortfall is told once a process, however often the pool is resized.
    void tell(const BandPool& p) {
        if (said || p.shortfall().empty()) return;
        said = true;
        std::fprintf(stderr, "nightacre: %s\n", p.shortfall().c_str());
    }
};

Process& process() {
    static Process p;
    return p;
}

BandPool& pool() {
    static BandPool p(process().helpers());
    static const bool told = (process().tell(p), true);
    (void)told;
    return p;
}

void refit() {
    BandPool& p = pool();
    p.resize(process().helpers());
    process().tell(p);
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

void bands_set_cpus(int cpus) {
    process().cpus = std::max(1, cpus);
    refit();
}

bool bands_keep_cpu() {
    Process& p = process();
    ++p.kept;
    if (p.helpers() < 1) {
        --p.kept;
        return false;
    }
    refit();
    return true;
}

} // namespace rt
