// The framed scenery behind the menu, the options screen and the game over.
#pragma once

// Frame, horizon, stars, satellite and planets, sized to the window; leaves the colours at
// foreground 1 on background 0.
void DrawBackdrop();
