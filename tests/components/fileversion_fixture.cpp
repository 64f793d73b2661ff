// A program that does nothing; the build stamps it with a version of its own for the file version tests.
int main() {
    return 0;
}
