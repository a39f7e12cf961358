/* The floor for listing a folder: readdir plus one fstatat per entry,
   single-threaded, nothing kept. Prints the entry count. */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: readdir_floor DIR\n");
        return 2;
    }
    struct timespec t0, t1;
    /* Opening and closing the directory are inside the measured time. */
    clock_gettime(CLOCK_MONOTONIC, &t0);
    DIR *dir = opendir(argv[1]);
    if (!dir) {
        perror(argv[1]);
        return 1;
    }
    /* The descriptor belongs to dir and is closed by closedir. */
    const int fd = dirfd(dir);
    long count = 0;
    unsigned long long sum = 0;
    struct dirent *e;
    while ((e = readdir(dir)) != NULL) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0)
            continue;
        struct stat st;
        /* A symbolic link counts with its own size, not its target's. An entry whose stat fails,
           such as one deleted meanwhile, is left out of both count and sum. */
        if (fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            sum += (unsigned long long)st.st_size;
            ++count;
        }
    }
    closedir(dir);
    clock_gettime(CLOCK_MONOTONIC, &t1);
    /* A negative nanosecond part evens out: from 1.9 s to 2.1 s gives 1000 - 800 = 200 ms. */
    const double ms = (t1.tv_sec - t0.tv_sec) * 1e3 + (t1.tv_nsec - t0.tv_nsec) / 1e6;
    printf("%ld\n", count);
    fprintf(stderr, "readdir_floor: %.1f ms (%llu bytes)\n", ms, sum);
    return 0;
}
