// Placeholder replaced below once the core builds.
#include "App/Runner.h"
int RunWildkeeper(int, char**) { return 0; }
