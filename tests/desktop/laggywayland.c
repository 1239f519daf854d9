// Preloaded into a game, makes it behave as on a busy machine where other
// work takes the core: after every flush of its Wayland requests the game's
// thread is held for a moment, while Qt's thread that reads the connection
// goes on, so the compositor's answers come in before the game has handled
// the events it had queued for itself.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>
#include <time.h>

struct wl_display;

int wl_display_flush(struct wl_display *display)
{
    static int (*flush)(struct wl_display *);
    if (!flush) {
        // The library comes with Qt's Wayland plugin, loaded after this one.
        void *client = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
        if (client)
            *(void **)&flush = dlsym(client, "wl_display_flush");
    }
    const int sent = flush(display);
    const struct timespec held = {0, 2 * 1000 * 1000};
    nanosleep(&held, NULL);
    return sent;
}
