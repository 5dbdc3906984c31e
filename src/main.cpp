// Placeholder until the terminal devices are in.
int main() { return 0; }
