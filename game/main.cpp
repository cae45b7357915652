// Nightacre's entry point.
#include "game/game.h"

int main(int argc, char** argv) { return rt::app_main(argc, argv, nightacre_game()); }
