// The level progression: the wave that follows a cleared level.
#pragma once

// Announces the next level, pauses, and fills g_objects (holding only the player) with the
// wave that follows level `cleared`: three enemies after 1, two mid-bosses and two enemies
// after 2, a boss of cleared x 1000 health and two enemies after any other.
void NextWave(int cleared);
