// Prints the digest of the game's own maths and number text over the shared arguments (see
// tests/maths_corpus.h), one line a kind: built for Linux, for Windows (run under Wine) and for the
// browser (run under node), the three must print the same. tests/same_maths.sh does that.
#include <cstdio>

#include "maths_corpus.h"

int main() {
    constexpr int kCount = 200000;
    for (int k = 0; k < corpus::kKinds; ++k)
        std::printf("%s %d %016llx\n", corpus::kNames[k], kCount,
                    static_cast<unsigned long long>(corpus::digest(corpus::Kind(k), kCount)));
    return 0;
}
