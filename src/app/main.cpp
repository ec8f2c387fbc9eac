#include "app/app.h"

int main(int argc, char** argv) { return hf::RunApp(argc, argv); }
