/*
 * Keeps the one set of service hooks, built on first use.
 */
#include "compiler/CompilerServices.h"

CompilerServices& TheCompilerServices()
{
    static CompilerServices services;
    return services;
}
