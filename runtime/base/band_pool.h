// A few threads that share out the bands of a frame: each band is worked by exactly one of them, so
// work on separate bands needs no locking. The pool stays usable whatever happens to it: threads the
// system will not start are done without, and a band's work that throws reaches whoever ends its round.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace rt {

// Starts a thread running `serve`; throws std::system_error when the system refuses, as std::thread
// does. Tests stand in for it to see what the pool does with a refusal.
using ThreadStarter = std::function<std::thread(std::function<void()> serve)>;

class BandPool {
  public:
    // Up to `helpers` threads beside the caller's (0: none, every band is worked by the caller).
    explicit BandPool(int helpers, ThreadStarter start = {});
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    // Runs work(0) .. work(bands - 1), spread over the pool's threads and the caller's (at most
    // `threads` of them, the caller's included, when that is above 0), and returns when all are
    // done. Without spare threads it simply runs them in turn. A round begun with start() ends first.
    void run(int bands, const std::function<void(int)>& work, int threads = 0);
    // The same, but returns at once while the pool's threads work (at most `threads` of them): the
    // round ends in finish(), where the caller takes whatever bands are left, or in the next run()
    // or start(). Without spare threads it runs them all before it returns.
    void start(int bands, std::function<void(int)> work, int threads = 0);
    // Returns once a round begun with start() is done (at once if there is none).
    void finish();
    // A band's work that throws ends its round early (bands not yet taken are not worked) and the
    // exception comes out of the call that ends the round: run(), or for a started round finish() or
    // the next run() or start(). Only the first is kept; the pool stays usable.

    // How many threads work on bands, the caller's included.
    int threads() const;
    // Why fewer helpers were started than asked for; empty when all were.
    const std::string& shortfall() const;
    // Starts or lets go of helpers until there are `helpers` (as many as the system allows), once
    // no round is under way.
    void resize(int helpers);

  private:
    struct State;
    std::unique_ptr<State> s_;
};

// The process's own pool, used by the drawing code. It is made on first use with as many helpers as
// the CPUs allow: one CPU for the caller's thread, one for each CPU kept by bands_keep_cpu(), the
// rest for helpers (at most fourteen). NIGHTACRE_DRAW_THREADS=n sets the most threads drawing, the
// caller's included (1: no helpers at all). If the system starts fewer, it says so once on stderr.
void bands_run(int bands, const std::function<void(int)>& work, int threads = 0);
void bands_start(int bands, std::function<void(int)> work, int threads = 0);
void bands_finish();
int bands_threads();
// The CPUs this process may use. Only the platform layer can count them (which CPUs a process may
// run on is the system's business), so it tells the pool at start; until it does, the pool takes
// the standard library's count of the machine's. Call it while no round is under way.
void bands_set_cpus(int cpus);
// Keeps one CPU away from the pool's helpers for a thread of the caller's own that works beside
// them; false, keeping none, unless a helper would still be left. Call it while no round is under way.
bool bands_keep_cpu();

} // namespace rt
