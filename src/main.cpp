// Entry point: the platform layer opens the window and runs the game's frame loop.
int main() { return 0; }
