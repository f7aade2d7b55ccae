// WriteCrash: an LD_PRELOAD library that numbers a process's writes to the files under one folder
// and kills the process, as a crash would, just before the write of a given number.
//
// MINGTU_CRASH_DIR   the folder whose files count (absolute)
// MINGTU_CRASH_AT    the number of the write the process does not live to make (none: count only)
// MINGTU_CRASH_LOG   a file outside that folder where each write ("w") and each sync ("s") is
//                    logged with its file, one a line, for a test of how many there are and of
//                    their order
// A write is anything that changes a file or a folder: write, pwrite, writev, truncate, rename,
// link and unlink. The kill is SIGKILL: no buffer is flushed, no handler runs.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

static char crashDir[PATH_MAX];
static size_t crashDirLength;
static long crashAt;
static long written;
static int logFd = -1;

__attribute__((constructor)) static void setUp(void)
{
    const char *dir = getenv("MINGTU_CRASH_DIR");
    const char *at = getenv("MINGTU_CRASH_AT");
    const char *log = getenv("MINGTU_CRASH_LOG");
    if (dir && strlen(dir) < sizeof crashDir - 1) {
        strcpy(crashDir, dir);
        crashDirLength = strlen(crashDir);
    }
    crashAt = at ? atol(at) : 0;
    if (log)
        logFd = (int)syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

static int inCrashDir(const char *path)
{
    return crashDirLength > 0 && path && strncmp(path, crashDir, crashDirLength) == 0
           && (path[crashDirLength] == '/' || path[crashDirLength] == '\0');
}

// The file an fd is open on, when it lies in the folder.
static int fdInCrashDir(int fd, char *path, size_t size)
{
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, size - 1);
    if (n <= 0)
        return 0;
    path[n] = '\0';
    return inCrashDir(path);
}

// A relative path is taken from the working folder, as the call would take it.
static int pathInCrashDir(int dirFd, const char *path, char *full, size_t size)
{
    if (!path)
        return 0;
    if (path[0] == '/') {
        snprintf(full, size, "%s", path);
    } else {
        char base[PATH_MAX];
        if (dirFd == AT_FDCWD) {
            if (!getcwd(base, sizeof base))
                return 0;
        } else if (!fdInCrashDir(dirFd, base, sizeof base)) {
            return 0;
        }
        snprintf(full, size, "%s/%s", base, path);
    }
    return inCrashDir(full);
}

static void logLine(char kind, const char *path)
{
    if (logFd < 0)
        return;
    char line[PATH_MAX + 8];
    const int n = snprintf(line, sizeof line, "%c %s\n", kind, path);
    if (n > 0)
        syscall(SYS_write, logFd, line, (size_t)n);
}

static void aboutToWrite(const char *path)
{
    const long number = __atomic_add_fetch(&written, 1, __ATOMIC_SEQ_CST);
    if (crashAt > 0 && number == crashAt)
        kill(getpid(), SIGKILL);
    logLine('w', path);
}

static void writeToFd(int fd)
{
    char path[PATH_MAX];
    if (fdInCrashDir(fd, path, sizeof path))
        aboutToWrite(path);
}

static void writeToPath(int dirFd, const char *name)
{
    char path[PATH_MAX * 2];
    if (pathInCrashDir(dirFd, name, path, sizeof path))
        aboutToWrite(path);
}

static void syncOfFd(int fd)
{
    char path[PATH_MAX];
    if (fdInCrashDir(fd, path, sizeof path))
        logLine('s', path);
}

#define REAL(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

ssize_t write(int fd, const void *buf, size_t n)
{
    writeToFd(fd);
    return REAL(write)(fd, buf, n);
}

ssize_t pwrite(int fd, const void *buf, size_t n, off_t at)
{
    writeToFd(fd);
    return REAL(pwrite)(fd, buf, n, at);
}

ssize_t pwrite64(int fd, const void *buf, size_t n, off64_t at)
{
    writeToFd(fd);
    return REAL(pwrite64)(fd, buf, n, at);
}

ssize_t writev(int fd, const struct iovec *iov, int count)
{
    writeToFd(fd);
    return REAL(writev)(fd, iov, count);
}

int ftruncate(int fd, off_t length)
{
    writeToFd(fd);
    return REAL(ftruncate)(fd, length);
}

int ftruncate64(int fd, off64_t length)
{
    writeToFd(fd);
    return REAL(ftruncate64)(fd, length);
}

int rename(const char *from, const char *to)
{
    writeToPath(AT_FDCWD, to);
    return REAL(rename)(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    writeToPath(toDir, to);
    return REAL(renameat)(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags)
{
    writeToPath(toDir, to);
    return REAL(renameat2)(fromDir, from, toDir, to, flags);
}

int link(const char *from, const char *to)
{
    writeToPath(AT_FDCWD, to);
    return REAL(link)(from, to);
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    writeToPath(toDir, to);
    return REAL(linkat)(fromDir, from, toDir, to, flags);
}

int unlink(const char *path)
{
    writeToPath(AT_FDCWD, path);
    return REAL(unlink)(path);
}

int unlinkat(int dirFd, const char *path, int flags)
{
    writeToPath(dirFd, path);
    return REAL(unlinkat)(dirFd, path, flags);
}

int fsync(int fd)
{
    syncOfFd(fd);
    return REAL(fsync)(fd);
}

int fdatasync(int fd)
{
    syncOfFd(fd);
    return REAL(fdatasync)(fd);
}
