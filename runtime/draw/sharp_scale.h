// The view scaled to the screen on the CPU, for windows without a GPU: whole multiples by nearest
// neighbour, and the sharp scale in one pass (the same picture as enlarging by nearest neighbour to
// a whole multiple and then one smooth step down, without making the enlarged picture).
#pragma once

#include <cstdint>
#include <vector>

namespace rt {

// Source pixels [x0, x1) x [y0, y1) enlarged `whole` times by nearest neighbour into `dst`, the
// picture's top left (so source pixel (x, y) covers dst's pixels from (x * whole, y * whole)).
// Pitches are in bytes.
void enlarge_whole(const std::uint32_t* src, int src_pitch, int x0, int y0, int x1, int y1,
                   std::uint32_t* dst, int dst_pitch, int whole);

class SharpScaler {
  public:
    // Scales src_w x src_h pixels to dst_w x dst_h as if through `whole` times the source (1: a
    // plain smooth scale). Pixels are 32-bit with four 8-bit channels; pitches are in bytes.
    // Big pictures are cut into `parts` runs of rows shared out among the drawing threads (0: as
    // many as the picture is worth); the pixels are the same however it is cut.
    void scale(const std::uint32_t* src, int src_pitch, int src_w, int src_h, std::uint32_t* dst,
               int dst_pitch, int dst_w, int dst_h, int whole, int parts = 0);
    // Sets the sizes up without scaling (scale() does it itself when they change).
    void prepare(int src_w, int src_h, int dst_w, int dst_h, int whole);
    // Once prepared: the output columns (or rows) [o0, o1) whose pixels sample source columns (or
    // rows) [s0, s1); empty (o0 == o1) when none do.
    void reach(bool rows, int s0, int s1, int& o0, int& o1) const;
    // Once prepared: only the output pixels [x0, x1) x [y0, y1), on the calling thread, with the same
    // values scale() gives them.
    void scale_part(const std::uint32_t* src, int src_pitch, std::uint32_t* dst, int dst_pitch, int x0,
                    int y0, int x1, int y1);

  private:
    // Per output column (and row): the first source pixel and the weight of the next one, 0 to 256.
    struct Tap {
        int first;
        std::uint32_t weight;
    };
    static void taps(std::vector<Tap>& out, int src, int dst, int whole);
    // Output rows [y0, y1) in columns [x0, x1), `row` holding room for one source row.
    void scale_rows(const std::uint32_t* src, int src_pitch, std::uint32_t* dst, int dst_pitch, int x0,
                    int x1, int y0, int y1, std::uint32_t* row) const;
    std::vector<Tap> cols_, rows_;
    // Per run of rows, a source row blended between two, reused while it repeats.
    std::vector<std::uint32_t> rows_made_;
    int src_w_ = 0, src_h_ = 0, dst_w_ = 0, dst_h_ = 0, whole_ = 0;
};

} // namespace rt
