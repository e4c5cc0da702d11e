#pragma once

// The buttons and modifier keys held at a mouse event. A plain value of the UI thread's events.
struct IMouseKeys
{
    bool left = false;
    bool right = false;
    bool shift = false;
    bool control = false;
    bool alt = false;
};
