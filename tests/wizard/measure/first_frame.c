/* first_frame X Y RRGGBB -- PROGRAM ARGS...: starts PROGRAM and prints the
 * milliseconds until the root window's pixel at X,Y shows the colour (the
 * first painted frame), polling the X server every millisecond. */
#include <X11/Xlib.h>
#include <sys/types.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
    if (argc < 6) {
        fprintf(stderr, "usage: first_frame X Y RRGGBB -- PROGRAM ARGS...\n");
        return 2;
    }
    int x = atoi(argv[1]), y = atoi(argv[2]);
    unsigned long want = strtoul(argv[3], NULL, 16);
    Display* d = XOpenDisplay(NULL);
    if (!d) return 3;
    Window root = DefaultRootWindow(d);
    double t0 = now_ms();
    pid_t child = fork();
    if (child == 0) {
        /* Not our output: the caller reads it until every writer is gone. */
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execvp(argv[5], argv + 5);
        _exit(127);
    }
    for (;;) {
        XImage* image = XGetImage(d, root, x, y, 1, 1, AllPlanes, ZPixmap);
        unsigned long pixel = image ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0;
        if (image) XDestroyImage(image);
        if (pixel == want) break;
        if (now_ms() - t0 > 30000) {
            printf("timeout\n");
            return 1;
        }
        usleep(1000);
    }
    printf("%.0f\n", now_ms() - t0);
    return 0;
}
