// The preparing thread: the blits the game asks for are prepared (their sources found, their turned
// extents worked out, their places in the bands taken) on a thread of their own, in the order they
// were asked for, while the game's thread goes on with its draw events. Everything else that
// touches the list waits first until all those asked for are prepared, so the list is exactly the
// one the game's thread would have prepared draw by draw. With no thread to spare they are prepared
// at once, as they are asked for.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

#include "band_pool.h"
#include "compositor_list.h"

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

struct Asked {
    Canvas canvas;
    ImageView img;
    SrcRect src;
    Placement at;
    Paint p;
};

class Preparer {
  public:
    Preparer() {
        // Made first, so that they outlive the thread that uses them.
        list();
        forget_kept();
        if (bands_threads() < 2) return;
        try {
            thread_ = std::thread([this] { serve(); });
        } catch (const std::system_error&) {
            // No thread: blits are prepared as they are asked for.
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

    void ask(const Asked& a) {
        if (!thread_.joinable()) return add_blit(a.canvas, a.img, a.src, a.at, a.p);
        // A full ring waits for the preparing thread to free a place.
        while (made_ - done_seen_ >= kRing) {
            publish();
            done_seen_ = done_.load(std::memory_order_acquire);
            if (made_ - done_seen_ >= kRing) relax();
        }
        ring_[made_ % kRing] = a;
        if (++made_ - published_ >= kPublishEvery) publish();
    }

    // Returns once every blit asked for is prepared.
    void wait() {
        if (!thread_.joinable() || done_seen_ == made_) return;
        publish();
        for (int spins = 0; (done_seen_ = done_.load(std::memory_order_acquire)) != made_; ++spins)
            spins < kSpinsBeforeYield ? relax() : std::this_thread::yield();
    }

  private:
    // Blits asked for and waiting, at most. More than a busy night frame asks for, by three times:
    // writing a place the preparing thread read only a frame before (its line still in that core's
    // caches) costs the game's thread several times what writing a line long gone does.
    static constexpr std::size_t kRing = 32768;
    // The game's thread tells of new blits every so many, not every one: the line it writes them in
    // is read by the other thread.
    static constexpr std::size_t kPublishEvery = 32;
    // The preparing thread tells how far it is every so many, so that places in the ring come free.
    static constexpr std::size_t kDoneEvery = 64;
    // Waits this long spinning before sleeping (or, for the game's thread, yielding): more blits
    // follow within microseconds while a frame is drawn.
    static constexpr int kSpinsBeforeSleep = 2000, kSpinsBeforeYield = 20000;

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
                const Asked& a = ring_[next % kRing];
                add_blit(a.canvas, a.img, a.src, a.at, a.p);
                if ((next + 1) % kDoneEvery == 0) done_.store(next + 1, std::memory_order_release);
            }
            done_.store(next, std::memory_order_release);
        }
    }

    std::unique_ptr<Asked[]> ring_ = std::make_unique<Asked[]>(kRing);
    // The game's thread's own counts: asked for, told of, and seen prepared.
    std::size_t made_ = 0, published_ = 0, done_seen_ = 0;
    // Each written by one thread and read by the other, on lines of their own.
    alignas(64) std::atomic<std::size_t> asked_{0};
    alignas(64) std::atomic<std::size_t> done_{0};
    alignas(64) std::atomic<bool> sleeping_{false};
    std::mutex m_;
    std::condition_variable wake_;
    bool quit_ = false;
    std::thread thread_;
};

Preparer& preparer() {
    static Preparer p;
    return p;
}

} // namespace

void ask_blit(const Canvas& c, const ImageView& img, SrcRect src, const Placement& at, Paint p) {
    preparer().ask({c, img, src, at, p});
}

void prepared() { preparer().wait(); }

} // namespace rt::comp
