#include "Src/ostrel/Game.h"

Game::Game() : app::Application(true, false) {}
