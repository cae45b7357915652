// Ogg Vorbis output through libvorbisenc: analysis blocks in, pages out to the file.
#include "ogg_out.h"
#include "dsp.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <memory>

namespace synth {

bool write_ogg(const std::string& path, const std::vector<float>& left, const std::vector<float>& right,
               double quality, const LoopPoints& loop, const std::string& title) {
    // The deleter closes the file on whichever return is taken. `right` must be at least as long
    // as `left`, whose size sets the number of frames.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!f) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, long(kRate), float(quality)) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    if (loop.end > 0) {
        vorbis_comment_add_tag(&vc, "LOOPSTART", std::to_string(loop.start).c_str());
        vorbis_comment_add_tag(&vc, "LOOPEND", std::to_string(loop.end).c_str());
    }
    // The order matters: the analysis state is built on the info and the block on that state, and
    // the clearing at the end runs in reverse.
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x4E41); // a fixed serial number keeps the build reproducible
    bool ok = true;
    auto put = [&](const ogg_page& page) {
        // A failed write is remembered rather than returned at once, so the cleanup below still
        // runs.
        ok &= std::fwrite(page.header, 1, size_t(page.header_len), f.get()) == size_t(page.header_len);
        ok &= std::fwrite(page.body, 1, size_t(page.body_len), f.get()) == size_t(page.body_len);
    };
    ogg_packet header, comments, codebooks;
    // A Vorbis decoder needs these three packets, in this order, before any audio.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) put(page); // the audio starts on a page of its own
    constexpr size_t kBlock = 4096;
    bool eos = false;
    for (size_t at = 0; !eos;) {
        // 10000 frames go in as 4096, 4096 and 1808, and then a pass with n = 0 tells the encoder
        // that the input is over.
        const size_t n = std::min(kBlock, left.size() - at);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i) buf[0][i] = left[at + i], buf[1][i] = right[at + i];
        }
        vorbis_analysis_wrote(&vd, int(n)); // 0 frames marks the end of the stream
        at += n;
        // The encoder buffers input, so one chunk may release no block or several; they are
        // drained before more is fed.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            // Packets come out through the bitrate manager, which is why the analysis call is
            // given no packet of its own.
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    put(page);
                    // The page holding the end mark stops the outer loop.
                    eos |= ogg_page_eos(&page) != 0;
                }
            }
        }
        if (n == 0 && !eos) // nothing more will come out
            while (ogg_stream_flush(&os, &page)) put(page), eos = true;
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return ok;
}

} // namespace synth
