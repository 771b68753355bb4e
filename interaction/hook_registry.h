// The hook registry lives in interaction/hooks.h; this name stays for the control's includes.
#pragma once

#include "interaction/hooks.h"
