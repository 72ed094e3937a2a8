/*
 * Hands the command line to RunLexenta and returns its result.
 */
#include "linux/app/Startup.h"

int main(int argc, char** argv)
{
    return lexenta::RunLexenta(argc, argv);
}
