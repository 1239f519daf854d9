/* A pointer and a keyboard for a wlroots compositor (sway), driven by lines
 * on standard input, as xdotool drives X11's:
 *   move X Y     the pointer to X, Y of the output layout, in pixels
 *   down / up    the left button
 *   click        the left button down and up
 *   key CODE     the key with this evdev code down and up (Shift, Ctrl and
 *                Alt set their modifier in between; Num Lock toggles)
 * Each line is answered with "ok" once the compositor has handled it, or
 * with "error ..." on standard output. Takes the layout's size as its two
 * arguments. The button goes up when the input ends with it held, as a
 * player's finger leaves the mouse.
 *
 * The keyboard stays on the seat as long as the tool runs, with the keymap
 * of a US keyboard: a headless sway has no keyboard of its own, and one that
 * comes and goes (as wtype's, one a stroke) takes the keyboard focus away
 * and back each time. */
#define _GNU_SOURCE
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

static const char keymap[] =
    "xkb_keymap {\n"
    "  xkb_keycodes { include \"evdev+aliases(qwerty)\" };\n"
    "  xkb_types { include \"complete\" };\n"
    "  xkb_compat { include \"complete\" };\n"
    "  xkb_symbols { include \"pc+us+inet(evdev)\" };\n"
    "};\n";

/* The real modifiers of that keymap, by their masks; Num Lock is Mod2. */
enum { ShiftMask = 1, ControlMask = 4, Mod1Mask = 8, Mod2Mask = 16 };

static uint32_t modifier_of(unsigned code)
{
    switch (code) {
    case KEY_LEFTSHIFT: case KEY_RIGHTSHIFT: return ShiftMask;
    case KEY_LEFTCTRL: case KEY_RIGHTCTRL: return ControlMask;
    case KEY_LEFTALT: return Mod1Mask;
    default: return 0;
    }
}

static struct wl_seat *seat;
static struct zwlr_virtual_pointer_manager_v1 *manager;
static struct zwp_virtual_keyboard_manager_v1 *keyboard_manager;

static void global(void *data, struct wl_registry *registry, uint32_t name,
                   const char *interface, uint32_t version)
{
    (void)data;
    (void)version;
    if (strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
    else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        keyboard_manager = wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
}

static void global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

static uint32_t now_ms(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint32_t)(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: wlinput WIDTH HEIGHT\n");
        return 2;
    }
    const uint32_t width = (uint32_t)strtoul(argv[1], NULL, 10);
    const uint32_t height = (uint32_t)strtoul(argv[2], NULL, 10);

    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "wlinput: no Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!manager || !keyboard_manager || !seat) {
        fprintf(stderr, "wlinput: the compositor offers no virtual pointer or keyboard\n");
        return 1;
    }
    struct zwlr_virtual_pointer_v1 *pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
    struct zwp_virtual_keyboard_v1 *keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboard_manager, seat);
    const int keymap_fd = memfd_create("keymap", MFD_CLOEXEC);
    if (keymap_fd < 0 || write(keymap_fd, keymap, sizeof keymap) != (ssize_t)sizeof keymap) {
        fprintf(stderr, "wlinput: cannot hand over the keymap\n");
        return 1;
    }
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, keymap_fd, sizeof keymap);
    close(keymap_fd);
    uint32_t modifiers = 0, locked = 0;
    wl_display_roundtrip(display);
    setvbuf(stdout, NULL, _IOLBF, 0);

    int held = 0;
    char line[256];
    while (fgets(line, sizeof line, stdin)) {
        unsigned x, y, code;
        if (sscanf(line, "key %u", &code) == 1) {
            const uint32_t modifier = modifier_of(code);
            zwp_virtual_keyboard_v1_key(keyboard, now_ms(), code, WL_KEYBOARD_KEY_STATE_PRESSED);
            if (modifier)
                zwp_virtual_keyboard_v1_modifiers(keyboard, modifiers |= modifier, 0, locked, 0);
            else if (code == KEY_NUMLOCK)
                zwp_virtual_keyboard_v1_modifiers(keyboard, modifiers, 0, locked ^= Mod2Mask, 0);
            zwp_virtual_keyboard_v1_key(keyboard, now_ms(), code, WL_KEYBOARD_KEY_STATE_RELEASED);
            if (modifier)
                zwp_virtual_keyboard_v1_modifiers(keyboard, modifiers &= ~modifier, 0, locked, 0);
            if (wl_display_roundtrip(display) < 0) {
                printf("error: the compositor has gone\n");
                return 1;
            }
            printf("ok\n");
            continue;
        } else if (sscanf(line, "move %u %u", &x, &y) == 2) {
            zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), x, y, width, height);
        } else if (strncmp(line, "down", 4) == 0 || strncmp(line, "up", 2) == 0) {
            held = line[0] == 'd';
            zwlr_virtual_pointer_v1_button(pointer, now_ms(), BTN_LEFT,
                                           held ? WL_POINTER_BUTTON_STATE_PRESSED
                                                : WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (strncmp(line, "click", 5) == 0) {
            zwlr_virtual_pointer_v1_button(pointer, now_ms(), BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
            zwlr_virtual_pointer_v1_frame(pointer);
            zwlr_virtual_pointer_v1_button(pointer, now_ms(), BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
            held = 0;
        } else {
            printf("error: %s", line);
            continue;
        }
        zwlr_virtual_pointer_v1_frame(pointer);
        if (wl_display_roundtrip(display) < 0) {
            printf("error: the compositor has gone\n");
            return 1;
        }
        printf("ok\n");
    }

    if (held) {
        zwlr_virtual_pointer_v1_button(pointer, now_ms(), BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
        zwlr_virtual_pointer_v1_frame(pointer);
    }
    zwp_virtual_keyboard_v1_destroy(keyboard);
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(manager);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
