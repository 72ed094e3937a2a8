#include "IniInteger.h"
