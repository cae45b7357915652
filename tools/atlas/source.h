// The readable sprite sources: a colour legend, named pixel grids (parts), sprites whose frames are
// grids or compositions of parts, and pictures painted by a generator from named parameters.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "image.h"

namespace atlas {

// A source fault; the message names the sprite, the file and the line.
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct SpriteDef {
    std::string name;
    std::string file; // source file, as given to the parser
    int line = 0;     // line of the `sprite` or `picture` statement
    int w = 0, h = 0;
    int xo = 0, yo = 0;
    bool has_mask = false;
    int ml = 0, mt = 0, mr = 0, mb = 0; // image pixels, inclusive
    double fps = 0;
    int frame_count = 0;       // as declared
    std::vector<Image> frames; // filled by the parser for grids, by the generator for pictures
    std::string generator;     // non-empty for pictures
    std::map<std::string, std::string> params; // picture parameters
    bool got_origin = false, got_mask = false, got_fps = false;
};

struct SourceSet {
    std::map<char, Rgba> legend;        // colour of each pixel character; '.' is transparent
    std::map<std::string, Image> parts; // named grids usable by `frame use` and the generators
    std::vector<SpriteDef> sprites;     // in the order they were read
};

// The 32 colours every sprite is painted in.
const std::vector<Rgba>& db32();

// Reads one source file's text into `set`; throws SourceError on the first fault.
void parse_source(const std::string& text, const std::string& file, SourceSet& set);

// Reads the sprite names listed in the NA_SPRITES macro of a header.
std::vector<std::string> read_sprite_names(const std::string& header_text);

} // namespace atlas
