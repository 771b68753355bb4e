#include "control/version.h"
