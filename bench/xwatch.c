/* Times a program's start from outside: starts it, listens on the root window
 * for its first top-level window to be mapped, and grabs that window's place
 * on the screen at a fixed interval until it shows more than one colour (the
 * first non-blank frame). Optionally reads the moment the program marks
 * itself (a monotonic timestamp it writes to a file).
 *
 *   xwatch [-i ms] [-t seconds] [-m markfile] [-k] -- program [args...]
 *
 * Prints one line: map_ms=... content_ms=... mark_ms=... (-1 when not seen),
 * all counted from the moment before the program is started. The program is
 * ended with SIGTERM afterwards unless -k (keep) is given, in which case its
 * pid is printed as pid=... and it is left running. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

static int ignore_errors(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  return 0;
}

/* More than one pixel value in the window's place on the screen. */
static int shows_content(Display* d, Window root, int x, int y, int w, int h) {
  XImage* img = XGetImage(d, root, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
  if (!img) return 0;
  const unsigned long first = XGetPixel(img, 0, 0);
  int found = 0;
  for (int j = 0; j < h && !found; j += 2)
    for (int i = 0; i < w; i += 2)
      if (XGetPixel(img, i, j) != first) {
        found = 1;
        break;
      }
  XDestroyImage(img);
  return found;
}

static double read_mark(const char* path) {
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  double t = -1;
  if (fscanf(f, "%lf", &t) != 1) t = -1;
  fclose(f);
  return t;
}

int main(int argc, char** argv) {
  int interval_ms = 50, keep = 0;
  double timeout = 10;
  const char* mark = NULL;
  int opt;
  while ((opt = getopt(argc, argv, "i:t:m:k")) != -1) {
    switch (opt) {
      case 'i':
        interval_ms = atoi(optarg);
        break;
      case 't':
        timeout = atof(optarg);
        break;
      case 'm':
        mark = optarg;
        break;
      case 'k':
        keep = 1;
        break;
      default:
        fprintf(stderr, "usage: xwatch [-i ms] [-t s] [-m markfile] [-k] -- program [args]\n");
        return 2;
    }
  }
  if (optind >= argc || interval_ms < 1) {
    fprintf(stderr, "xwatch: no program given\n");
    return 2;
  }
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "xwatch: cannot open display\n");
    return 2;
  }
  XSetErrorHandler(ignore_errors);
  const Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);
  if (mark) {
    unlink(mark);
    setenv("ZORVIK_MARK_FIRST_PAINT", mark, 1);
  }

  const double t0 = now();
  const pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    execvp(argv[optind], argv + optind);
    _exit(127);
  }

  double mapped = -1, content = -1;
  int x = 0, y = 0, w = 0, h = 0;
  double next_grab = t0 + interval_ms / 1000.0;
  const int fd = ConnectionNumber(d);
  while (content < 0 && now() - t0 < timeout) {
    while (XPending(d)) {
      XEvent ev;
      XNextEvent(d, &ev);
      if (ev.type != MapNotify || mapped >= 0 || ev.xmap.override_redirect) continue;
      XWindowAttributes a;
      if (!XGetWindowAttributes(d, ev.xmap.window, &a) || a.width < 2 || a.height < 2) continue;
      mapped = now();
      x = a.x;
      y = a.y;
      w = a.width;
      h = a.height;
    }
    const double t = now();
    if (t >= next_grab) {
      next_grab += interval_ms / 1000.0;
      if (mapped >= 0 && shows_content(d, root, x, y, w, h)) content = now();
      continue;
    }
    struct pollfd p = {fd, POLLIN, 0};
    int wait_ms = (int)((next_grab - t) * 1000.0 + 0.999);
    poll(&p, 1, wait_ms < 1 ? 1 : wait_ms);
    int status;
    if (waitpid(child, &status, WNOHANG) == child) {
      fprintf(stderr, "xwatch: program ended early\n");
      return 1;
    }
  }

  double marked = -1;
  if (mark) {
    /* The mark is written in the same pass that paints; give it a moment. */
    for (int i = 0; i < 200 && (marked = read_mark(mark)) < 0; ++i) usleep(10000);
  }
  printf("map_ms=%.1f content_ms=%.1f mark_ms=%.1f", mapped < 0 ? -1 : (mapped - t0) * 1000,
         content < 0 ? -1 : (content - t0) * 1000, marked < 0 ? -1 : (marked - t0) * 1000);
  if (keep) {
    printf(" pid=%d\n", (int)child);
  } else {
    printf("\n");
    kill(child, SIGTERM);
    int status;
    for (int i = 0; i < 300 && waitpid(child, &status, WNOHANG) == 0; ++i) usleep(10000);
    if (waitpid(child, &status, WNOHANG) == 0) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
    }
  }
  XCloseDisplay(d);
  return content < 0 ? 1 : 0;
}
