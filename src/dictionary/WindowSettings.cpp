#include "WindowSettings.h"
