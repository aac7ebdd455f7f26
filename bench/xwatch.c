/* Times a program's start from outside: starts it, listens on the root window
 * for its first top-level window to be mapped, and grabs that window's place
 * on the screen (followed as it moves or grows) at a fixed interval until it
 * shows more than one colour (the first non-blank frame). Optionally reads the moment the program
 * marks itself (a monotonic timestamp it writes to a file). The grabs go through shared memory
 * where the server offers it: a 1600 x 1200 grab sent over the socket costs some 20 ms of the two
 * processes' CPU, which would slow the very start it times; through shared memory about 3 ms.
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
#ifdef XWATCH_SHM
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif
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

/* One grab of the window's place on the screen, kept from grab to grab. */
typedef struct {
  Display* d;
  Window root;
  int x, y, w, h;
  XImage* img; /* the shared image, or NULL to grab over the socket */
#ifdef XWATCH_SHM
  XShmSegmentInfo shm;
#endif
} Grab;

static void grab_open(Grab* g, Display* d, Window root, int x, int y, int w, int h) {
  /* Only what lies on the screen can be grabbed. */
  const int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
  if (x < 0) {
    w += x;
    x = 0;
  }
  if (y < 0) {
    h += y;
    y = 0;
  }
  if (x + w > sw) w = sw - x;
  if (y + h > sh) h = sh - y;
  if (w < 1 || h < 1) {
    x = y = 0;
    w = h = 1;
  }
  g->d = d;
  g->root = root;
  g->x = x;
  g->y = y;
  g->w = w;
  g->h = h;
  g->img = NULL;
#ifdef XWATCH_SHM
  if (!XShmQueryExtension(d)) return;
  const int screen = DefaultScreen(d);
  XImage* img = XShmCreateImage(d, DefaultVisual(d, screen), (unsigned)DefaultDepth(d, screen),
                                ZPixmap, NULL, &g->shm, (unsigned)w, (unsigned)h);
  if (!img) return;
  g->shm.shmid = shmget(IPC_PRIVATE, (size_t)img->bytes_per_line * (size_t)h, IPC_CREAT | 0600);
  if (g->shm.shmid < 0) {
    XDestroyImage(img);
    return;
  }
  g->shm.shmaddr = img->data = shmat(g->shm.shmid, NULL, 0);
  g->shm.readOnly = False;
  const int attached = img->data != (char*)-1 && XShmAttach(d, &g->shm);
  XSync(d, False);
  /* Removed once both sides hold it: it goes when they let go. */
  shmctl(g->shm.shmid, IPC_RMID, NULL);
  if (!attached) {
    if (img->data != (char*)-1) shmdt(img->data);
    img->data = NULL;
    XDestroyImage(img);
    return;
  }
  g->img = img;
#endif
}

static void grab_close(Grab* g) {
#ifdef XWATCH_SHM
  if (g->img) {
    XShmDetach(g->d, &g->shm);
    XSync(g->d, False);
    shmdt(g->shm.shmaddr);
    g->img->data = NULL;
    XDestroyImage(g->img);
    g->img = NULL;
  }
#else
  (void)g;
#endif
}

/* More than one pixel value among every other pixel of every other row. */
static int differs(const XImage* img, int w, int h) {
  if (img->bits_per_pixel == 32 && img->byte_order == LSBFirst) {
    const unsigned mask = (unsigned)(img->red_mask | img->green_mask | img->blue_mask);
    const unsigned first = *(const unsigned*)(const void*)img->data & mask;
    for (int j = 0; j < h; j += 2) {
      const unsigned* row =
          (const unsigned*)(const void*)(img->data + (size_t)j * (size_t)img->bytes_per_line);
      for (int i = 0; i < w; i += 2)
        if ((row[i] & mask) != first) return 1;
    }
    return 0;
  }
  XImage* any = (XImage*)img;
  const unsigned long first = XGetPixel(any, 0, 0);
  for (int j = 0; j < h; j += 2)
    for (int i = 0; i < w; i += 2)
      if (XGetPixel(any, i, j) != first) return 1;
  return 0;
}

static int shows_content(Grab* g) {
#ifdef XWATCH_SHM
  if (g->img)
    return XShmGetImage(g->d, g->root, g->img, g->x, g->y, AllPlanes) &&
           differs(g->img, g->w, g->h);
#endif
  XImage* img =
      XGetImage(g->d, g->root, g->x, g->y, (unsigned)g->w, (unsigned)g->h, AllPlanes, ZPixmap);
  if (!img) return 0;
  const int found = differs(img, g->w, g->h);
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
      case 'i': interval_ms = atoi(optarg); break;
      case 't': timeout = atof(optarg); break;
      case 'm': mark = optarg; break;
      case 'k': keep = 1; break;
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
  Grab grab = {0};
  Window watched = None;
  double next_grab = t0 + interval_ms / 1000.0;
  const int fd = ConnectionNumber(d);
  while (content < 0 && now() - t0 < timeout) {
    while (XPending(d)) {
      XEvent ev;
      XNextEvent(d, &ev);
      /* A window mapped at one size may take its place only then (full screen). */
      if (ev.type == ConfigureNotify && ev.xconfigure.window == watched) {
        const XConfigureEvent* c = &ev.xconfigure;
        if (c->x == grab.x && c->y == grab.y && c->width == grab.w && c->height == grab.h) continue;
        grab_close(&grab);
        grab_open(&grab, d, root, c->x, c->y, c->width, c->height);
        continue;
      }
      if (ev.type != MapNotify || mapped >= 0 || ev.xmap.override_redirect) continue;
      XWindowAttributes a;
      if (!XGetWindowAttributes(d, ev.xmap.window, &a) || a.width < 2 || a.height < 2) continue;
      mapped = now();
      watched = ev.xmap.window;
      grab_open(&grab, d, root, a.x, a.y, a.width, a.height);
    }
    const double t = now();
    if (t >= next_grab) {
      next_grab += interval_ms / 1000.0;
      if (mapped >= 0 && shows_content(&grab)) content = now();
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

  grab_close(&grab);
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
