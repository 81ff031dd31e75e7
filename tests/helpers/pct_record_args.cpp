// Started by the custom-menu tests in place of a real program: writes its
// working directory and then each argument, each ended by a NUL byte, to the
// file named by PCT_RECORD_FILE (written aside and renamed, so a reader never
// sees half of it).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char **argv)
{
    const char *target = std::getenv("PCT_RECORD_FILE");
    if (!target)
        return 2;
    std::string record;
    char cwd[8192];
    if (!getcwd(cwd, sizeof cwd))
        return 3;
    record.append(cwd).push_back('\0');
    for (int i = 1; i < argc; ++i)
        record.append(argv[i]).push_back('\0');

    const std::string part = std::string(target) + ".part";
    FILE *out = std::fopen(part.c_str(), "wb");
    if (!out)
        return 4;
    const bool written = std::fwrite(record.data(), 1, record.size(), out) == record.size();
    if (std::fclose(out) != 0 || !written)
        return 5;
    return std::rename(part.c_str(), target) == 0 ? 0 : 6;
}
