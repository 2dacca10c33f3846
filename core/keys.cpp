#include "core/keys.h"

KeyView Keys;
