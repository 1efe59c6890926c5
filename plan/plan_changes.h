#pragma once

// What a commit collects for the risk log lives in core, where the risk windows read it too.
#include "core/model/plan_changes.h"
