/*
 * Defines the one global hold object that the rest of the host uses as theHold.
 */
#include <hostsdk/Hold.h>

Hold theHold;
