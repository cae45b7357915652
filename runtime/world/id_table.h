// Instances by id. Ids are handed out in order and never reused, so the table is pages of
// consecutive ids, each let go once every instance on it is gone and no new id can land on it: a
// long session keeps only the pages of the instances still alive, not one slot per id ever made.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "base/core.h"

namespace rt {

struct Instance;

class IdTable {
  public:
    static constexpr int kPageBits = 12;

    Instance* get(int id) const {
        const std::size_t k = index(id), p = k >> kPageBits;
        if (p >= pages_.size() || !pages_[p]) return nullptr;
        return pages_[p]->slot[k & kMask];
    }
    void put(int id, Instance* in) {
        const std::size_t k = index(id), p = k >> kPageBits;
        if (pages_.size() <= p) pages_.resize(p + 1);
        if (!pages_[p]) pages_[p] = std::make_unique<Page>();
        pages_[p]->slot[k & kMask] = in;
        ++pages_[p]->live;
    }
    // The instance of `id` is gone; ids from `next_id` on are still to be handed out.
    void drop(int id, int next_id) {
        const std::size_t k = index(id), p = k >> kPageBits;
        Page& page = *pages_[p];
        page.slot[k & kMask] = nullptr;
        const bool all_handed_out = ((p + 1) << kPageBits) <= index(next_id);
        if (--page.live == 0 && all_handed_out) pages_[p].reset();
    }
    // Pages held: those with a live instance, and the one new ids go to.
    std::size_t pages_held() const {
        std::size_t n = 0;
        for (const auto& p : pages_) n += p != nullptr;
        return n;
    }

  private:
    // Ids count from kFirstInstanceId; one below it (or any negative number) comes out huge.
    static std::size_t index(int id) { return std::size_t(unsigned(id) - unsigned(kFirstInstanceId)); }
    static constexpr std::size_t kMask = (std::size_t(1) << kPageBits) - 1;
    struct Page {
        std::array<Instance*, std::size_t(1) << kPageBits> slot{};
        int live = 0;
    };
    std::vector<std::unique_ptr<Page>> pages_;
};

} // namespace rt
