/* first_frame TITLE TIMEOUT_S SETTLE_MS -- COMMAND [ARGS...]
 *
 * Starts COMMAND and watches the X display ($DISPLAY) for a viewable
 * top-level window named TITLE. From the moment it appears, the window's
 * picture is grabbed over and over (a grid of every 4th pixel); once it has
 * not changed for SETTLE_MS, the first grab that already equals that settled
 * picture (99.5 % of the grid) is the first painted frame. Prints
 *   pid      PID of COMMAND (left running; the caller closes it)
 *   mapped   ms from the start to the window's first appearance
 *   painted  ms from the start to the first painted frame
 *   changes  how many distinct pictures were seen
 * COMMAND's own output goes to /dev/null. Exit status 0, or 1 when the window never appeared or never settled
 * within TIMEOUT_S seconds.
 */
#define _DEFAULT_SOURCE
#include <X11/Xlib.h>
#include <fcntl.h>
#include <X11/Xutil.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { GRID = 4, MAX_FRAMES = 4096 };

typedef struct {
    double at;       /* ms since the start */
    int width, height;
    uint32_t *grid;  /* (width / GRID) * (height / GRID) pixels */
} Frame;

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int IgnoreErrors(Display *d, XErrorEvent *e) {
    (void)d;
    (void)e;
    return 0;
}

/* The first viewable child of the root named title, or 0. */
static Window FindWindow(Display *d, const char *title) {
    Window root_return, parent, *children = NULL, found = 0;
    unsigned int count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root_return, &parent, &children, &count)) return 0;
    for (unsigned int i = count; i-- > 0 && !found;) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
        char *name = NULL;
        if (XFetchName(d, children[i], &name) && name) {
            if (strcmp(name, title) == 0) found = children[i];
            XFree(name);
        }
    }
    if (children) XFree(children);
    return found;
}

/* One grab of the window; 0 when it is gone or cannot be read. */
static int Grab(Display *d, Window w, Frame *f) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return 0;
    XImage *image = XGetImage(d, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
    if (!image) return 0;
    f->width = a.width;
    f->height = a.height;
    int gw = a.width / GRID, gh = a.height / GRID;
    f->grid = malloc(sizeof(uint32_t) * (size_t)(gw > 0 ? gw : 1) * (size_t)(gh > 0 ? gh : 1));
    if (!f->grid) {
        XDestroyImage(image);
        return 0;
    }
    for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x)
            f->grid[y * gw + x] = (uint32_t)XGetPixel(image, x * GRID + GRID / 2, y * GRID + GRID / 2);
    XDestroyImage(image);
    return 1;
}

/* Share of grid points where two grabs differ (1 when the sizes differ). */
static double Difference(const Frame *a, const Frame *b) {
    if (a->width != b->width || a->height != b->height) return 1.0;
    size_t n = (size_t)(a->width / GRID) * (size_t)(a->height / GRID), differ = 0;
    if (n == 0) return 0.0;
    for (size_t i = 0; i < n; ++i) differ += a->grid[i] != b->grid[i];
    return (double)differ / (double)n;
}

int main(int argc, char **argv) {
    if (argc < 6 || strcmp(argv[4], "--") != 0) {
        fprintf(stderr, "usage: first_frame TITLE TIMEOUT_S SETTLE_MS -- COMMAND [ARGS...]\n");
        return 2;
    }
    const char *title = argv[1];
    double timeout = atof(argv[2]) * 1e3, settle = atof(argv[3]);
    Display *d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "first_frame: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);

    double start = Now();
    pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        /* Not our output: the program may outlive us, holding a pipe open. */
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        execvp(argv[5], argv + 5);
        _exit(127);
    }
    printf("pid\t%d\n", (int)pid);
    fflush(stdout);

    static Frame frames[MAX_FRAMES];
    int count = 0;
    Window w = 0;
    double mapped = -1, last_change = 0;
    while (Now() - start < timeout) {
        if (!w) {
            w = FindWindow(d, title);
            if (!w) {
                usleep(1000);
                continue;
            }
            mapped = Now() - start;
        }
        Frame f = {Now() - start, 0, 0, NULL};
        if (!Grab(d, w, &f)) {
            usleep(1000);
            continue;
        }
        /* A change: more than 0.1 % of the grid differs (a caret does not). */
        if (count == 0 || Difference(&frames[count - 1], &f) > 0.001) {
            if (count == MAX_FRAMES) break;
            frames[count++] = f;
            last_change = f.at;
        } else {
            free(f.grid);
            if (f.at - last_change >= settle) break;
        }
    }
    if (count == 0) {
        fprintf(stderr, "first_frame: no window \"%s\" within %s s\n", title, argv[2]);
        return 1;
    }
    if (Now() - start >= timeout) {
        fprintf(stderr, "first_frame: \"%s\" did not settle within %s s\n", title, argv[2]);
        return 1;
    }
    const Frame *settled = &frames[count - 1];
    int first = count - 1;
    for (int i = 0; i < count; ++i) {
        if (Difference(&frames[i], settled) <= 0.005) {
            first = i;
            break;
        }
    }
    printf("mapped\t%.1f\npainted\t%.1f\nchanges\t%d\n", mapped, frames[first].at, count);
    XCloseDisplay(d);
    return 0;
}
