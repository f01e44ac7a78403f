// The program's own start, compiled into the desktop suite under another name, so that the suite
// runs exactly the start-up of the shipped program (window types, start-up, event loop).
#define main marovintaMain
#include "main.cpp"
