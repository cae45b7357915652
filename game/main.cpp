// Nightacre's entry point.
#include <string>

#include "game/bot/autoplay.h"
#include "game/game.h"
#include "platform/app.h"
#include "platform/options.h"

int main(int argc, char** argv) {
    rt::GameDef game = nightacre_game();
    // The bot plays when the command line asks for it however it is spelt (--autoplay, --auto);
    // a bad command line is refused by app_main itself.
    rt::Options options;
    std::string refused;
    if (rt::parse_options(argc, argv, options, refused) && options.autoplay) autoplay_install(game);
    return rt::app_main(argc, argv, game);
}
