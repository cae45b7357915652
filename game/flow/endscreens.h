// The loss and win screens: the result of the last game, drawn with the HUD's three passes.
#pragma once

#include <string>

#include "world/object.h"

// "GAME OVER!", the day reached and the cash, 60 px apart below the object.
struct obj_gameover : rt::Instance {
    NA_OBJECT(obj_gameover)
    void draw() override;
};

// The five-line win message at the object and the paycheck at y 350.
struct obj_youwin : rt::Instance {
    NA_OBJECT(obj_youwin)
    void draw() override;
};

// The texts the two screens draw, from global.playerday and global.playercash.
std::string gameover_day_text();
std::string gameover_cash_text();
extern const char* const kYouWinMessage;
std::string youwin_paycheck_text();
