#pragma once

// The protocol's numbers in one place: command codes, DISPIDs and result codes.
#include "command_codes.h"
#include "dispids.h"
#include "result_codes.h"
