/*
 * Gives every caller the same MainState, built at first call.
 */
#include "host/MainState.h"

MainState &Main()
{
    static MainState state;
    return state;
}
