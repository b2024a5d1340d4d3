#pragma once

#include "app/AppOptions.h"

namespace app {

// Runs the game until it quits or its frame limit; returns the exit code.
int RunApp(const AppOptions& options);

}  // namespace app
