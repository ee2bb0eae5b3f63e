// Linked with every object of the engine and nothing of the program above it: a call from
// the engine into the program fails this link with an undefined reference.
int main()
{
    return 0;
}
