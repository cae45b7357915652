// Nightacre's entry point.
#include <cstring>

#include "game/bot/autoplay.h"
#include "game/game.h"
#include "platform/app.h"

int main(int argc, char** argv) {
    rt::GameDef game = nightacre_game();
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--autoplay")) autoplay_install(game);
    return rt::app_main(argc, argv, game);
}
