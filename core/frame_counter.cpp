/*
 * Holds the one definition of the shared count, starting from zero.
 */
#include "core/frame_counter.h"

unsigned int GlobalTimer = 0;
