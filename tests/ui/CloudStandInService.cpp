// The cloud tests' loopback stand-in service, built into the editor tests for the account card.
#include "tests/cloud/StandInService.cpp"
