/*
 * Starts the application framework from main and supplies it with the Game.
 */
#include "Core/App/WinMain.h"
#include "Src/ostrel/Game.h"

app::Application* app::CreateApplication()
{
    return new Game;
}

int main(int argc, char** argv)
{
    return app::WinMain(argc, argv);
}
