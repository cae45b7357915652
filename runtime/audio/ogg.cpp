// Ogg Vorbis reading through libvorbisfile.
#include "audio/ogg.h"

#define OV_EXCLUDE_STATIC_CALLBACKS // the header's static callback tables would go unused
#include <vorbis/vorbisfile.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "base/files.h"

namespace rt::ogg {
namespace {

// Reads Ogg Vorbis files through libvorbisfile, either once for their layout or continuously as
// 16-bit frames. Both uses open the file through open_vorbis, which supplies stdio callbacks and
// settles who closes the handle. read_info rejects whatever the mixer could not play or loop and
// closes the file again before returning. A Decoder keeps its file open between calls and tracks
// its position in frames. Its open() has to succeed before read() or seek() do anything; until
// then they return 0 and false.
bool fail(std::string& error, const std::string& path, const std::string& why) {
    error = "sound file " + path + ": " + why;
    return false;
}

// The frame number in a comment "KEY=digits", or -1 when the comment is not that key.
int64_t frame_tag(const char* comment, int length, const char* key) {
    const size_t k = std::strlen(key);
    if (size_t(length) <= k || std::strncmp(comment, key, k) != 0) return -1;
    int64_t v = -1;
    const auto [end, ec] = std::from_chars(comment + k, comment + length, v);
    return ec == std::errc() && end == comment + length ? v : -2;
}

// Opened here rather than by libvorbisfile, whose own file calls would miss non-ASCII names on
// Windows. A file that opens as Vorbis is the decoder's from then on (ov_clear closes it).
int open_vorbis(const std::string& path, OggVorbis_File& vf) {
    std::FILE* f = file_open(path, "rb");
    if (!f) return OV_EREAD;
    static const ov_callbacks kStdio = {[](void* to, size_t size, size_t n, void* file) {
                                            return std::fread(to, size, n, static_cast<std::FILE*>(file));
                                        },
                                        [](void* file, ogg_int64_t at, int whence) {
                                            return std::fseek(static_cast<std::FILE*>(file), long(at),
                                                              whence);
                                        },
                                        [](void* file) { return std::fclose(static_cast<std::FILE*>(file)); },
                                        [](void* file) { return std::ftell(static_cast<std::FILE*>(file)); }};
    const int opened = ov_open_callbacks(f, &vf, nullptr, 0, kStdio);
    // On failure libvorbisfile leaves the handle to the caller, so it is closed here; after
    // success closing it here would close it twice.
    if (opened != 0) std::fclose(f);
    return opened;
}

} // namespace

struct Decoder::File {
    OggVorbis_File vf;
    // Set only once vf holds an opened stream, so the destructor never clears an uninitialised
    // one.
    bool open = false;
    ~File() {
        if (open) ov_clear(&vf);
    }
};

bool read_info(const std::string& path, Info& info, std::string& error) {
    OggVorbis_File vf;
    const int opened = open_vorbis(path, vf);
    if (opened == OV_FALSE || opened == OV_EREAD) { // the file itself would not open
        // errno can still be 0 here, which would make the message report success as the reason.
        errno = errno ? errno : ENOENT;
        return fail(error, path, std::string("cannot open (") + std::strerror(errno) + ")");
    }
    if (opened != 0) return fail(error, path, "not an Ogg Vorbis file");
    const vorbis_info* vi = ov_info(&vf, -1);
    const int64_t total = ov_pcm_total(&vf, -1);
    bool ok = true;
    if (!vi || total < 0 || !ov_seekable(&vf))
        ok = fail(error, path, "cannot read its length");
    else if (ov_streams(&vf) != 1)
        ok = fail(error, path, "holds more than one stream");
    else if (vi->channels != 1 && vi->channels != 2)
        ok = fail(error, path, "not mono or stereo");
    if (ok) {
        info.channels = vi->channels;
        info.rate = int(vi->rate);
        info.frames = total;
        // Without loop tags the region is the whole file, so callers need no separate case for it.
        info.loop_start = 0, info.loop_end = total;
        int64_t start = -1, end = -1;
        if (const vorbis_comment* vc = ov_comment(&vf, -1))
            for (int i = 0; i < vc->comments; ++i) {
                const int64_t s = frame_tag(vc->user_comments[i], vc->comment_lengths[i], "LOOPSTART=");
                const int64_t e = frame_tag(vc->user_comments[i], vc->comment_lengths[i], "LOOPEND=");
                // Testing against -1 lets the -2 of a malformed tag through, to be rejected below.
                // When a tag is repeated, the last one wins.
                if (s != -1) start = s;
                if (e != -1) end = e;
            }
        if (start != -1 || end != -1) {
            // Both tags are needed: LOOPSTART=48000 alone leaves end at -1, which fails end <=
            // start. The end is exclusive, so a LOOPEND equal to the total is accepted.
            if (start < 0 || end <= start || end > total)
                ok = fail(error, path,
                          "bad loop region " + std::to_string(start) + ".." + std::to_string(end) + " in " +
                              std::to_string(total) + " frames");
            else
                info.loop_start = start, info.loop_end = end;
        }
    }
    ov_clear(&vf);
    return ok;
}

Decoder::Decoder() = default;
// Defined here because unique_ptr can only destroy File where that type is complete.
Decoder::~Decoder() = default;

bool Decoder::open(const std::string& path) {
    // Replacing file_ closes any file opened earlier. If the new one fails, file_ is reset to
    // null, the state read() and seek() test for.
    file_ = std::make_unique<File>();
    file_->open = open_vorbis(path, file_->vf) == 0;
    if (!file_->open) file_.reset();
    position_ = 0;
    return file_ != nullptr;
}

// ov_read may return fewer bytes than asked, so this loops until the request is filled, the stream
// ends or a fault stops it. `channels` must be the file's own count, since it converts between
// bytes and frames. Frames decoded before a fault are still returned.
int64_t Decoder::read(int16_t* dest, int64_t frames, int channels) {
    if (!file_) return 0;
    const int big = std::endian::native == std::endian::big;
    int64_t got = 0;
    int holes = 0;
    while (got < frames) {
        int section = 0;
        const long want = long((frames - got) * channels * 2);
        const long n =
            ov_read(&file_->vf, reinterpret_cast<char*>(dest + got * channels), want, big, 2, 1, &section);
        // Up to seven holes are skipped in one call; the eighth falls through to the break, so a
        // badly damaged stretch cannot hold the caller here for long.
        if (n == OV_HOLE && ++holes < 8) continue; // a damaged page: decoding resumes after it
        if (n <= 0) break;
        got += n / (2 * channels);
    }
    position_ += got;
    return got;
}

bool Decoder::seek(int64_t frame) {
    // A failed seek leaves position_ as it was.
    if (!file_ || ov_pcm_seek(&file_->vf, frame) != 0) return false;
    position_ = frame;
    return true;
}

} // namespace rt::ogg
