/*
 * Keeps one shared set of hooks, built on the first call.
 */
#include "io/IOServices.h"

IOServices& IOServices::Installed()
{
    static IOServices services;
    return services;
}
