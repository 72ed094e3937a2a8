// Deliberately empty: the version record is all this program exists for.
int main()
{
    return 0;
}
