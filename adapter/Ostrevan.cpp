// Ostrevan: adapts invoice report formats to the VeriFactu rules.
// Parameters: the base folder and the format list file.
#include "adapter/OstrevanMain.h"

int main(int argc, char** argv) { return OstrevanMain(argc, argv); }
