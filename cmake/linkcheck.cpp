// The whole program of a link check: the library under test supplies the rest.
int main()
{
    return 0;
}
