/* Times a program from its start to the first time a pixel of the screen shows
 * a colour, by polling that pixel on the X display.
 *
 *   first_pixel X Y RRGGBB TIMEOUT_SECONDS COMMAND [ARGUMENT...]
 *       starts COMMAND (its output to /dev/null) and prints "MILLISECONDS PID
 *       SHOWN" once pixel (X, Y) of the root window is RRGGBB; COMMAND keeps
 *       running. SHOWN is the milliseconds until the X server mapped the first
 *       window that holds the point (-1 when none was seen): the start up to
 *       the window, apart from its first paint.
 *   first_pixel X Y RRGGBB TIMEOUT_SECONDS
 *       only waits, and prints the milliseconds waited.
 *
 * Exits 1 when the pixel did not turn in time, 2 on a usage or display error. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

/* Whether a window mapped on the root holds the root point (x, y). */
static int window_holds(Display *display, Window window, int x, int y) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        return 0;
    }
    return x >= attributes.x && x < attributes.x + attributes.width && y >= attributes.y &&
           y < attributes.y + attributes.height;
}

static int ignore_error(Display *display, XErrorEvent *error) {
    (void)display;
    (void)error;
    return 0; /* a window gone before it was looked at */
}

static unsigned long pixel_at(Display *display, Window root, int x, int y) {
    XImage *image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) {
        return ~0ul;
    }
    unsigned long value = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return value;
}

int main(int argc, char **argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: first_pixel X Y RRGGBB TIMEOUT_SECONDS [COMMAND [ARGUMENT...]]\n");
        return 2;
    }
    const int x = atoi(argv[1]);
    const int y = atoi(argv[2]);
    const unsigned long want = strtoul(argv[3], NULL, 16);
    const double timeout = atof(argv[4]) * 1000.0;
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "first_pixel: cannot open the display\n");
        return 2;
    }
    Window root = DefaultRootWindow(display);
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC); /* not the command's */
    XSetErrorHandler(ignore_error);
    XSelectInput(display, root, SubstructureNotifyMask); /* the maps of top-level windows */
    XSync(display, False);

    const double start = now_ms();
    pid_t child = 0;
    if (argc > 5) {
        child = fork();
        if (child < 0) {
            perror("fork");
            return 2;
        }
        if (child == 0) {
            /* Its output is not the timing's, and it must not hold our stdout open. */
            int null = open("/dev/null", O_RDWR);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execvp(argv[5], argv + 5);
            perror(argv[5]);
            _exit(127);
        }
    }
    const struct timespec pause = {0, 500000}; /* half a millisecond between looks */
    double shown = -1;
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && shown < 0 && window_holds(display, event.xmap.window, x, y)) {
                shown = now_ms() - start;
            }
        }
        if (pixel_at(display, root, x, y) == want) {
            break;
        }
        if (now_ms() - start > timeout) {
            fprintf(stderr, "first_pixel: (%d, %d) did not turn %06lx in %s s\n", x, y, want, argv[4]);
            return 1;
        }
        nanosleep(&pause, NULL);
    }
    const double elapsed = now_ms() - start;
    if (child) {
        printf("%.1f %d %.1f\n", elapsed, (int)child, shown);
    } else {
        printf("%.1f\n", elapsed);
    }
    XCloseDisplay(display);
    return 0;
}
