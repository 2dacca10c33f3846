// The frame counter: one count per iteration of the main loop since
// start-up. The pulse of the colour tables and every flashing thing read it;
// only the main loop advances it, and a paused game leaves it standing.
#pragma once

extern unsigned int GlobalTimer;
