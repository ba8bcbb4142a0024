#include "system.h"

int main(int argc, char* argv[]) { return program_main(argc, argv); }

// Every system that this build's compiler targets runs it.
const char* unfit_system_line() { return 0; }

const bool slash_options = false;
