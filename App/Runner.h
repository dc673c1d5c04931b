// Command line and run modes of the wildkeeper executable.
#pragma once

int RunWildkeeper(int argc, char** argv);
