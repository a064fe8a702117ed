// The Hordefall executable.

#include "app/GameApp.h"

int main(int argc, char** argv) { return GameApp::Main(argc, argv); }
