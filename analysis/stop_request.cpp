/*
 * Defines the stop flag, lowered when the program starts.
 */
#include "stop_request.h"

intptr_t STOP_REQUEST = 0;
