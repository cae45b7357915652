// The loss and win screens. They set only the font and colours: the alignment in force is the one
// the room's button left (centred, top), which is why the rooms create the button first.
#include "game/flow/endscreens.h"

#include "game/assets.h"
#include "game/flow/globals.h"
#include "runtime/draw.h"
#include "runtime/strings.h"

namespace {

// White edge, black shadow, green text on top, as the HUD but always with the white pass.
void draw_passes(double x, double y, const std::string& text) {
    rt::draw_set_colour(-1);
    rt::draw_text(x, y + 1, text);
    rt::draw_set_colour(0);
    rt::draw_text(x, y + 2, text);
    rt::draw_set_colour(32768);
    rt::draw_text(x, y + 4, text);
}

} // namespace

const char* const kYouWinMessage = "AMAZING!!! YOU DID IT!\n"
                                   "With their leaders defeated\n"
                                   "the aliens leave you in peace forever,\n"
                                   "just in time for the weekend!\n"
                                   " Well done!";

std::string gameover_day_text() { return "You made it to Day " + rt::string(global.playerday); }
std::string gameover_cash_text() { return "With $" + rt::string(global.playercash); }
std::string youwin_paycheck_text() { return "Friday Paycheck: $" + rt::string(global.playercash); }

void obj_gameover::draw() {
    rt::draw_set_font(fnt_money);
    draw_passes(x, y, "GAME OVER!");
    draw_passes(x, y + 60, gameover_day_text());
    draw_passes(x, y + 120, gameover_cash_text());
}

void obj_youwin::draw() {
    rt::draw_set_font(fnt_money);
    draw_passes(x, y, kYouWinMessage);
    draw_passes(x, 350, youwin_paycheck_text());
}
