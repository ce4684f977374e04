// SPDX-License-Identifier: MIT
// Zomir: the application object, the seven windows, the main window and the event loop.
// Closing the main window ends the program at once; nothing is asked and nothing is saved.
#include "Launch.h"

int main(int argc, char* argv[])
{
    return zomir::RunProgram(argc, argv);
}
