// The cloud tests' capturing browser, built into the editor tests for the account card.
#include "tests/cloud/FakeBrowser.cpp"
