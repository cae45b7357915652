// The preparing thread: the draws the game asks for are prepared (sources found, turned
// extents worked out, places in the bands taken) on a thread of their own, in the order they
// were asked for, while the game's thread goes on with its draw events. Everything else that
// touches the list waits first until all those asked for are prepared, so the list is exactly the
// one the game's thread would have prepared draw by draw. A frame's first thousand are prepared at
// once, as they are asked for, and so are all of them with no thread to spare.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <type_traits>
#include <utility>

#include "base/band_pool.h"
#include "draw/compositor_list.h"

namespace rt::comp {
namespace {

// A moment's pause in a wait that is about to end.
inline void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#else
    std::this_thread::yield();
#endif
}

class Preparer {
  public:
    Preparer() {
        // Made first, so that they outlive the thread that uses them.
        list();
        forget_kept();
        // Only with a CPU of its own beside the game's thread and a band thread.
        if (!bands_keep_cpu()) return;
        try {
            thread_ = std::thread([this] { serve(); });
        } catch (const std::exception& e) {
            std::fprintf(stderr,
                         "nightacre: no thread to prepare draws on (%s); the game's thread prepares them\n",
                         e.what());
        }
    }
    ~Preparer() {
        if (!thread_.joinable()) return;
        wait();
        {
            std::lock_guard<std::mutex> lock(m_);
            quit_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    // Whether the next draw is prepared at once: a frame's first draws are, as a frame of a few
    // hundred is done sooner than the thread would wake. A clear begins a frame.
    bool now(bool clearing) {
        if (clearing) {
            if (threaded_) frame_done();
            asked_inline_ = 0;
            return true;
        }
        if (threaded_) return false;
        if (++asked_inline_ <= kInlineDraws || !thread_.joinable()) return true;
        threaded_ = true;
        return false;
    }

    void ask(const Asked& a) {
        // A full ring waits for the preparing thread to free a place.
        if (made_ - done_seen_ >= kRing) wait_for(made_ - kRing + 1);
        std::memcpy(ring_.get() + made_ % kRing * sizeof(Asked), &a, sizeof a);
        if (++made_ - published_ >= kPublishEvery) publish();
    }

    // Returns once every draw asked for is prepared.
    void wait() {
        if (threaded_ && done_seen_ != made_) wait_for(made_);
    }

    // A frame is finished: the next begins preparing at once again.
    void frame_done() {
        wait();
        threaded_ = false;
        asked_inline_ = 0;
    }

  private:
    static constexpr std::size_t kInlineDraws = 1000;
    // Draws asked for and waiting, at most. More than a busy night frame asks for, by three times:
    // writing a place the preparing thread read only a frame before (its line still in that core's
    // caches) costs the game's thread several times what writing a line long gone does.
    static constexpr std::size_t kRing = 32768;
    // The game's thread tells of new draws every so many, not every one: the line it writes them in
    // is read by the other thread.
    static constexpr std::size_t kPublishEvery = 32;
    // The preparing thread tells how far it is every so many, so that places in the ring come free.
    static constexpr std::size_t kDoneEvery = 64;
    // Either thread waits this long spinning before it sleeps: more draws follow within
    // microseconds while a frame is drawn, and the last ones are soon prepared.
    static constexpr int kSpinsBeforeSleep = 2000;

    // Returns once the first `upto` draws asked for are prepared: at once if the preparing thread
    // gets there within a few spins, else asleep until it tells.
    void wait_for(std::size_t upto) {
        publish();
        for (int spins = 0; spins < kSpinsBeforeSleep; ++spins) {
            if ((done_seen_ = done_.load(std::memory_order_acquire)) >= upto) return rethrow();
            relax();
        }
        {
            std::unique_lock<std::mutex> lock(m_);
            waiting_.store(true, std::memory_order_seq_cst);
            prepared_.wait(lock,
                           [&] { return (done_seen_ = done_.load(std::memory_order_seq_cst)) >= upto; });
            waiting_.store(false, std::memory_order_relaxed);
        }
        rethrow();
    }
    // What the preparing thread could not prepare, once every draw asked for is counted; it then
    // prepares again.
    void rethrow() {
        if (done_seen_ == made_ && failed_) std::rethrow_exception(std::exchange(failed_, nullptr));
    }
    // Tells how far the preparing thread is, waking the game's thread if it sleeps on it.
    void tell_done(std::size_t n) {
        done_.store(n, std::memory_order_seq_cst);
        if (waiting_.load(std::memory_order_seq_cst)) {
            std::lock_guard<std::mutex> lock(m_);
            prepared_.notify_one();
        }
    }

    void publish() {
        published_ = made_;
        asked_.store(made_, std::memory_order_seq_cst);
        if (sleeping_.load(std::memory_order_seq_cst)) {
            std::lock_guard<std::mutex> lock(m_);
            wake_.notify_one();
        }
    }

    void serve() {
        std::size_t next = 0;
        for (;;) {
            std::size_t upto = asked_.load(std::memory_order_acquire);
            for (int spins = 0; upto == next && spins < kSpinsBeforeSleep; ++spins) {
                relax();
                upto = asked_.load(std::memory_order_acquire);
            }
            if (upto == next) {
                std::unique_lock<std::mutex> lock(m_);
                sleeping_.store(true, std::memory_order_seq_cst);
                wake_.wait(lock, [&] { return quit_ || asked_.load(std::memory_order_seq_cst) != next; });
                sleeping_.store(false, std::memory_order_relaxed);
                if (quit_) return;
                continue;
            }
            for (; next < upto; ++next) {
                // A draw that cannot be prepared (no memory) is given to the game's thread to throw
                // when it next waits; the draws after it are still counted, so nobody waits forever.
                try {
                    if (!failed_)
                        prepare(*std::launder(
                            reinterpret_cast<const Asked*>(ring_.get() + next % kRing * sizeof(Asked))));
                } catch (...) { failed_ = std::current_exception(); }
                if ((next + 1) % kDoneEvery == 0) tell_done(next + 1);
            }
            tell_done(next);
        }
    }

    // The ring's places, never cleared first: only those written take memory (a quiet game's
    // frames never reach the thread, and never touch them).
    static_assert(std::is_trivially_copyable_v<Asked> && alignof(Asked) <= alignof(std::max_align_t));
    std::unique_ptr<unsigned char[]> ring_ =
        make_unique_for_overwrite<unsigned char[]>(kRing * sizeof(Asked));
    // The game's thread's own counts: asked for, told of, and seen prepared.
    std::size_t made_ = 0, published_ = 0, done_seen_ = 0;
    std::size_t asked_inline_ = 0; // in this frame so far
    bool threaded_ = false;        // the rest of this frame's draws go to the thread
    // Each written by one thread and read by the other, on lines of their own.
    alignas(64) std::atomic<std::size_t> asked_{0};
    alignas(64) std::atomic<std::size_t> done_{0};
    alignas(64) std::atomic<bool> sleeping_{false}; // the preparing thread, for more draws
    alignas(64) std::atomic<bool> waiting_{false};  // the game's thread, for draws prepared
    std::mutex m_;
    std::condition_variable wake_, prepared_;
    bool quit_ = false;
    // Written by the preparing thread, read by the game's once the draws up to it are counted.
    std::exception_ptr failed_;
    std::thread thread_;
};

Preparer& preparer() {
    static Preparer p;
    return p;
}

} // namespace

bool prepare_now(bool clearing) { return preparer().now(clearing); }
void ask(const Asked& a) { preparer().ask(a); }

void frame_prepared() { preparer().frame_done(); }

} // namespace rt::comp
