// The program's entry point. The application object was made by the game's static initialiser.
#include "vrxEntryPoint.h"

int main()
{
    return vrx::runApplication();
}
