// The grandfather's letter (page one eases in, page two waits) and the credits list.
#include "game/menus/letter.h"

#include "draw/draw.h"
#include "game/assets.h"
#include "game/presentation/sound.h"
#include "world/draw_self.h"
#include "world/world.h"

// Holds the letter's two pages and the credit lines, and draws them. Each object takes its text in
// create, keeps its own copy, draws from that and reports it through visit. Both pages share one
// drawing helper; the first also moves each step from outside the room to its placed position.
// Drawing changes the shared font, colour and alignment, so whatever draws next has to set what it
// needs.
const char* const kLetterPage1 =
    "Dear Grandson and/or Granddaughter,\n"
    "\n"
    "I'm off to the seaside at last, so the farm is yours now. Congratulations (or my "
    "condolences)! Walk about with the W, A, S and D keys; at my age that counts as sport.\n"
    "\n"
    "Money comes from selling fruit, fruit comes from plants and plants come from seeds. "
    "Farming is simple, whatever your grandmother said. Take a seed from the seed bin on the "
    "left of the yard with the right mouse button, then click again on the soil to plant it.\n"
    "\n"
    "Plants grow by day, and faster when watered. Right click the water barrel on the right "
    "of the yard and throw the water onto them.\n"
    "\n"
    "A full-grown plant bears fruit. Once it is ripe and red, pick it with a right click and "
    "throw it into the sell bin at the far right for cash.\n"
    "\n"
    "There's more on the other side. Turn over!";

// Adjacent literals join with nothing between them, so a piece that continues a sentence has to
// end in a space. Only the explicit \n breaks a line; the rest is wrapped at kLetterWrap when
// drawn.
const char* const kLetterPage2 =
    " (cont.)\n"
    "\n"
    "Now, one small thing. At night the aliens come, and they bring their own music, which is "
    "worse than your uncle's banjo. They will try to kill you, so please don't let them.\n"
    "\n"
    "I've left you my old pitchfork and a gun. Spend your money on guns and ammunition "
    "(the crates drop into the yard); a new hat can wait.\n"
    "\n"
    "Switch weapons with the 1 to 4 keys, fire with the left mouse button, and jump with "
    "Space. I never needed to jump, but I was taller then.\n"
    "\n"
    "Look after the place, eat your greens and write to me.\n"
    "\n"
    "Love, and good luck,\n"
    "Grandpa\n"
    "\n"
    "P.S. The cow ran off years ago. Don't ask.";

// Built on the first call and then shared. Each comma ends a credit line: two literals with no
// comma between them form one entry, as in the long lines split here. A dropped comma would
// therefore merge two entries and move the later ones up a line.
const std::vector<std::string>& credit_lines() {
    static const std::vector<std::string> lines{
        std::string(79, '-') + " ",
        "Gun sounds (revolver to minigun, shotguns): synthesised from our own recipes by the Nightacre team",
        "Licence: made for this game and released with it; buttons, prices and credits in Terminus (OFL)",
        "Hosted with the game's source, assets/sounds, rendered at build time by the game's own synthesiser",
        std::string(79, '-') + " ",
        "Interface, melee and splash sounds (bonk, pitchfork, axe, chainsaw, splash, plant): the Nightacre "
        "team",
        "HUD, end screens, crate labels and ammunition in Spleen (fonts-spleen, BSD); Terminus: "
        "fonts-terminus",
        "Hosted with the game's source, assets/sounds; the fonts are installed from the Debian archive",
        std::string(79, '-') + " ",
        "Page-turn and alien-gun sounds (letter page, plasma shots, alien squeaks): synthesised by the team",
        "Licence: made for this game and released with it; the letter in Comic Neue (fonts-comic-neue, OFL)",
        "Hosted with the game's source, assets/sounds; fonts from their Debian packages",
        std::string(82, '='),
        " ",
        "All six tracks are written as scores (assets/music) and synthesised at build time by the Nightacre "
        "team",
        "- CHIPTUNE -",
        "Chipunch - the Nightacre team - made for this game, released with it",
        "Square Wave - the Nightacre team - made for this game, released with it",
        "Break Life - the Nightacre team - made for this game, released with it",
        " ",
        "- ACUOUSTIC -",
        "Always the Tea's Made - the Nightacre team - made for this game, released with it",
        "Good Thoughts - the Nightacre team - made for this game, released with it",
        "You're Right - the Nightacre team - made for this game, released with it",
    };
    return lines;
}

namespace {

// Both pages: the letter sprite, then the text in black ink.
void draw_page(rt::Instance& self, const std::string& text) {
    // The text is placed relative to self, so it travels with the page while page one slides in.
    // The vertical alignment is not set here, so the one in force applies.
    rt::draw_self(self);
    rt::draw_set_colour(0);
    rt::draw_set_font(fnt_handwriting);
    rt::draw_set_halign(rt::fa_left);
    rt::draw_text_ext(self.x + kLetterInset, self.y + kLetterInset, text, -1, kLetterWrap);
    // Puts the alignment to centre again after the left-aligned text; the black colour and the
    // handwriting font stay set.
    rt::draw_set_halign(rt::fa_center);
}

} // namespace

// The placed position has to be saved as the target before x and y are overwritten with the
// starting point, 200 px right of the room and 200 px above it.
void obj_intro::create() {
    targetX = xstart;
    x = rt::room_width() + 200;
    targetY = ystart;
    y = -200;
    scr_sound(snd_page);
    text = kLetterPage1;
}

// Covers 5 % of the remaining gap each step, so the page slows as it arrives.
void obj_intro::step() {
    // A gap of 400 px shrinks to 380, then 361. After 60 steps about 5 % of it is left, so the
    // page settles gradually and needs no arrival test.
    x += (targetX - x) * 0.05;
    y += (targetY - y) * 0.05;
}

void obj_intro::draw() { draw_page(*this, text); }

void obj_intro::visit(rt::VarSink& v) {
    v("text", text);
    v("targetX", targetX);
    v("targetY", targetY);
}

void obj_intro1::create() {
    scr_sound(snd_page);
    text = kLetterPage2;
}

void obj_intro1::draw() { draw_page(*this, text); }

void obj_intro1::visit(rt::VarSink& v) { v("text", text); }

void obj_credit::create() {
    // Stored as a double and cast to int when drawn; 0 is the left alignment.
    align = 0;
    text = credit_lines();
}

void obj_credit::draw() {
    rt::draw_set_colour(0);
    int n = int(text.size());
    rt::draw_set_font(fnt_credits);
    rt::draw_set_valign(rt::fa_top);
    rt::draw_set_halign(int(align));
    // The i + 1 leaves one line's space below y: the first line is drawn at y + 16 and the 24th at
    // y + 384.
    for (int i = 0; i < n; ++i) rt::draw_text(x, y + kCreditLineSpacing * (i + 1), text[std::size_t(i)]);
    // Leaves white and left alignment set for later drawing; the credits font and top alignment
    // also remain.
    rt::draw_set_colour(16777215);
    rt::draw_set_halign(rt::fa_left);
}

void obj_credit::visit(rt::VarSink& v) {
    v("align", align);
    // Names the lines text0, text1 and so on. The joined name is a temporary that lives only until
    // the call ends, so a visitor that keeps the name has to copy it.
    for (std::size_t i = 0; i < text.size(); ++i) v(("text" + std::to_string(i)).c_str(), text[i]);
}
