#include "app/Player.hpp"

int main(int argc, char** argv) { return haulstead::RunPlayer(argc, argv); }
