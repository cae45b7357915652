// Basic values shared by the whole engine: reals, the tolerance for comparing them, and the
// runtime's keyword and constant values (colours, keys, mouse buttons, alignments).
#pragma once

#include <cmath>
#include <cstdint>

namespace rt {

// Reals compare equal within this tolerance wherever the game's rules compare numbers.
inline constexpr double kEpsilon = 1e-10;

inline bool req(double a, double b) { return std::fabs(a - b) <= kEpsilon; }
inline bool rne(double a, double b) { return !req(a, b); }
inline bool rlt(double a, double b) { return a - b < -kEpsilon; }
inline bool rgt(double a, double b) { return a - b > kEpsilon; }
inline bool rle(double a, double b) { return !rgt(a, b); }
inline bool rge(double a, double b) { return !rlt(a, b); }
// The runtime's truth test: a number is true when it is above 0.5.
inline bool truthy(double v) { return v > 0.5; }

// Keyword values.
inline constexpr int self_ = -1;
inline constexpr int other_ = -2;
inline constexpr int all = -3;
inline constexpr int noone = -4;

// First instance id handed out; ids count up from here in creation order.
inline constexpr int kFirstInstanceId = 100001;

// Colours are 24-bit integers, blue in the high byte: value = R + G*256 + B*65536.
using Colour = int;
inline constexpr Colour c_black = 0;
inline constexpr Colour c_white = 16777215;
inline constexpr Colour c_red = 255;
inline constexpr Colour c_lime = 65280;
inline constexpr Colour c_green = 32768;
inline constexpr Colour c_blue = 16711680;
inline constexpr Colour c_yellow = 65535;
inline constexpr Colour c_aqua = 16776960;
inline constexpr Colour c_fuchsia = 16711935;
inline constexpr Colour c_gray = 8421504;
inline constexpr Colour c_dkgray = 4210752;
inline constexpr Colour c_ltgray = 12632256;
inline constexpr Colour c_maroon = 128;
inline constexpr Colour c_navy = 8388608;
inline constexpr Colour c_olive = 32896;
inline constexpr Colour c_orange = 4235519;
inline constexpr Colour c_purple = 8388736;
inline constexpr Colour c_teal = 8421376;

inline int colour_r(Colour c) { return c & 0xFF; }
inline int colour_g(Colour c) { return (c >> 8) & 0xFF; }
inline int colour_b(Colour c) { return (c >> 16) & 0xFF; }
// -1 is accepted as white, as the runtime does for blend colours.
inline Colour colour_norm(Colour c) { return c < 0 ? c_white : (c & 0xFFFFFF); }
Colour make_colour_rgb(double r, double g, double b);
// Per channel trunc(c1*(1-amount) + c2*amount), amount clamped to 0..1.
Colour merge_colour(Colour c1, Colour c2, double amount);
inline Colour merge_color(Colour c1, Colour c2, double amount) { return merge_colour(c1, c2, amount); }

// Key codes as the runtime numbers them (letters are their upper-case ASCII codes).
inline constexpr int vk_nokey = 0;
inline constexpr int vk_anykey = 1;
inline constexpr int vk_enter = 13;
inline constexpr int vk_escape = 27;
inline constexpr int vk_space = 32;
inline constexpr int vk_pageup = 33;
inline constexpr int vk_pagedown = 34;
inline constexpr int vk_left = 37;
inline constexpr int vk_up = 38;
inline constexpr int vk_right = 39;
inline constexpr int vk_down = 40;
inline constexpr int vk_f11 = 122;
inline constexpr int kKeyCount = 256;
inline constexpr int ord(char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

// Mouse buttons.
inline constexpr int mb_any = -1;
inline constexpr int mb_none = 0;
inline constexpr int mb_left = 1;
inline constexpr int mb_right = 2;
inline constexpr int mb_middle = 3;

// Text alignment.
inline constexpr int fa_left = 0;
inline constexpr int fa_center = 1;
inline constexpr int fa_right = 2;
inline constexpr int fa_top = 0;
inline constexpr int fa_middle = 1;
inline constexpr int fa_bottom = 2;

// Blend modes.
inline constexpr int bm_normal = 0;
inline constexpr int bm_add = 1;

// Event types for event_perform.
inline constexpr int ev_create = 0;
inline constexpr int ev_destroy = 1;
inline constexpr int ev_alarm = 2;
inline constexpr int ev_step = 3;
inline constexpr int ev_draw = 8;

inline constexpr int cr_default = 0;
inline constexpr int cr_none = -1;

} // namespace rt
