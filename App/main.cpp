// wildkeeper: the one executable (window, headless, autoplay, screenshots).
#include "App/Runner.h"

int main(int argc, char** argv) { return RunWildkeeper(argc, argv); }
