#pragma once

namespace render
{
class Graphics;
}

// A window the game board holds in one of its two slots (a confirmation
// dialog, the level's title card): updated and drawn above the map, fed
// with the pointer while it is the modal one, deleted by the board once it
// says it is no longer alive.
class BoardWindow
{
public:
    virtual ~BoardWindow() = default;

    virtual bool isAlive() const = 0;
    virtual void update(float dt) = 0;
    virtual void draw(render::Graphics& graphics) = 0;
    virtual void onMouseDown(int x, int y) = 0;
    virtual void onMouseUp(int x, int y) = 0;
    virtual void onMouseMove(int x, int y) = 0;
};
