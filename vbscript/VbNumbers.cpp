#include "vbscript/VbNumbers.h"
