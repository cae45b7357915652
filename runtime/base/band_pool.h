// A few threads that share out the bands of a frame: each band is worked by exactly one of them, so
// work on separate bands needs no locking.
#pragma once

#include <functional>

namespace rt {

// Runs work(0) .. work(bands - 1), spread over the pool's threads and the caller's (at most `threads`
// of them, the caller's included, when that is above 0), and returns when all are done. Without
// spare threads it simply runs them in turn. A round begun with bands_start() ends first.
void bands_run(int bands, const std::function<void(int)>& work, int threads = 0);
// The same, but returns at once while the pool's threads work (at most `threads` of them): the
// round ends in bands_finish(), where the caller takes whatever bands are left, or in the next
// bands_run() or bands_start(). Without spare threads it runs them all before it returns.
void bands_start(int bands, std::function<void(int)> work, int threads = 0);
// Returns once a round begun with bands_start() is done (at once if there is none).
void bands_finish();
// How many threads work on bands, the caller's included.
int bands_threads();

} // namespace rt
