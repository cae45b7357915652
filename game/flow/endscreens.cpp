// The loss and win screens. They set only the font and colours: the alignment in force is the one
// the room's button left (centred, top), which is why the rooms create the button first.
#include "game/flow/endscreens.h"

#include "base/strings.h"
#include "draw/draw.h"
#include "game/assets.h"
#include "game/flow/globals.h"
#include "game/flow/hud.h"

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
    draw_passes(x, y, "GAME OVER!", true);
    draw_passes(x, y + 60, gameover_day_text(), true);
    draw_passes(x, y + 120, gameover_cash_text(), true);
}

void obj_youwin::draw() {
    rt::draw_set_font(fnt_money);
    draw_passes(x, y, kYouWinMessage, true);
    draw_passes(x, 350, youwin_paycheck_text(), true);
}
