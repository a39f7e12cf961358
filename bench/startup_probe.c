// Starts a program on the X display and reports, in milliseconds from the
// exec, when its window showing a folder was first painted. Works the same for
// any program: it watches the top-level windows whose title holds a given
// text (the folder's name) with the DAMAGE extension.
//
//   startup_probe TITLE BURST_MS SETTLE_MS TIMEOUT_MS -- PROGRAM ARGS...
//
// "paint" is the end of the window's first burst of drawing: its last damage
// before BURST_MS without any; "settled" the last damage before SETTLE_MS
// without any (icons, thumbnails, later work). Damage under 400 pixels (a
// blinking text cursor) does not count. The program is ended with SIGTERM
// afterwards. Output: "map=N paint=N settled=N" (-1 for what did not happen).
// With STARTUP_PROBE_SHOT=FILE.png the screen is saved when "paint" is known.
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

static Atom net_wm_name, utf8_string;

// Does the window's title (either property) hold the text?
static int title_matches(Display *dpy, Window w, const char *text)
{
    int found = 0;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    if (XGetWindowProperty(dpy, w, net_wm_name, 0, 4096, False, utf8_string, &type, &format,
            &count, &after, &data) == Success && data) {
        found = strstr((char *)data, text) != NULL;
        XFree(data);
    }
    if (!found) {
        XTextProperty prop;
        if (XGetWMName(dpy, w, &prop) && prop.value) {
            found = strstr((char *)prop.value, text) != NULL;
            XFree(prop.value);
        }
    }
    return found;
}

static int ignore_errors(Display *dpy, XErrorEvent *e)
{
    (void)dpy;
    (void)e;
    return 0;
}

int main(int argc, char **argv)
{
    if (argc < 7 || strcmp(argv[5], "--") != 0) {
        fprintf(stderr, "usage: %s TITLE BURST_MS SETTLE_MS TIMEOUT_MS -- PROGRAM ARGS...\n",
            argv[0]);
        return 2;
    }
    const char *title = argv[1];
    const double burst = atof(argv[2]), settle = atof(argv[3]), timeout = atof(argv[4]);
    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    int damage_event, damage_error, fixes_event, fixes_error;
    if (!XDamageQueryExtension(dpy, &damage_event, &damage_error)
        || !XFixesQueryExtension(dpy, &fixes_event, &fixes_error)) {
        fprintf(stderr, "the display has no DAMAGE or XFIXES extension\n");
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    net_wm_name = XInternAtom(dpy, "_NET_WM_NAME", False);
    utf8_string = XInternAtom(dpy, "UTF8_STRING", False);
    Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    const double start = now_ms();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[6], argv + 6);
        perror(argv[6]);
        _exit(127);
    }

    Window matched = None;
    Damage damage = None;
    XserverRegion region = XFixesCreateRegion(dpy, NULL, 0);
    double map = -1, last = -1, paint = -1;
    for (;;) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            const double t = now_ms() - start;
            Window candidate = None;
            if (ev.type == CreateNotify) {
                // Titles may come after the window: watch its properties.
                XSelectInput(dpy, ev.xcreatewindow.window, PropertyChangeMask);
                candidate = ev.xcreatewindow.window;
            } else if (ev.type == MapNotify) {
                candidate = ev.xmap.window;
            } else if (ev.type == PropertyNotify) {
                candidate = ev.xproperty.window;
            } else if (ev.type == damage_event + XDamageNotify) {
                XDamageNotifyEvent *d = (XDamageNotifyEvent *)&ev;
                XDamageSubtract(dpy, d->damage, None, region);
                int n = 0;
                XRectangle *r = XFixesFetchRegion(dpy, region, &n);
                long area = 0;
                for (int i = 0; i < n; ++i)
                    area += (long)r[i].width * r[i].height;
                if (r)
                    XFree(r);
                if (area >= 400) {
                    if (paint < 0 && last >= 0 && t - last > burst)
                        paint = last;
                    last = t;
                }
            }
            if (matched == None && candidate != None && title_matches(dpy, candidate, title)) {
                XWindowAttributes a;
                if (XGetWindowAttributes(dpy, candidate, &a) && a.map_state == IsViewable) {
                    matched = candidate;
                    map = t;
                    damage = XDamageCreate(dpy, matched, XDamageReportNonEmpty);
                }
            }
        }
        const double t = now_ms() - start;
        if (last >= 0 && paint < 0 && t - last > burst) {
            paint = last;
            // For checking by eye what the figure stands for (delays what follows).
            const char *shot = getenv("STARTUP_PROBE_SHOT");
            if (shot && *shot) {
                char command[4200];
                snprintf(command, sizeof command, "import -window root '%s'", shot);
                if (system(command) != 0)
                    fprintf(stderr, "cannot take the screenshot %s\n", shot);
            }
        }
        if ((last >= 0 && t - last > settle) || t > timeout)
            break;
        struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, 10);
    }
    printf("map=%.1f paint=%.1f settled=%.1f\n", map, paint, last);
    fflush(stdout);
    if (damage != None)
        XDamageDestroy(dpy, damage);
    XCloseDisplay(dpy);
    kill(child, SIGTERM);
    for (int i = 0; i < 500; ++i) {
        if (waitpid(child, NULL, WNOHANG) == child)
            return 0;
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
    return 0;
}
