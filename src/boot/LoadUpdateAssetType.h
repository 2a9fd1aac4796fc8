#pragma once
// The enumeration lives in the shell so that the update manager, below the
// boot sequence, can name it too.
#include "shell/LoadUpdateAssetType.h"
