// Replaced by the real entry routine once the SDL platform lands.
int main() { return 0; }
