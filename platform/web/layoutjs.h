/*
 * Copies a form, its controls and its menus field by field into fresh JavaScript objects, one toJs
 * overload for each type. The property names set here are what the page reads, so renaming one
 * breaks it there. Enumerators cross as their names and texts go through detail::text. Tables
 * become arrays through the pointer template, and the array template only supplies its count; a
 * menu uses the same path for its items.
 */
#pragma once

// A window definition's tables as JavaScript objects, so the page builds its
// windows from the same figures as the native front end.

#include "platform/core/layoutdef.h"

#include <emscripten/val.h>

#include <cstddef>
#include <string>

namespace platformweb {

namespace detail {

inline const char *kindName(platform::layout::Kind kind)
{
    using platform::layout::Kind;
    // Without a default case a compiler that checks switches can point out a kind added later. The
    // empty text is reached only by a value outside the enumerators.
    switch (kind) {
    case Kind::Button: return "Button";
    case Kind::Label: return "Label";
    case Kind::Panel: return "Panel";
    case Kind::ProgressBar: return "ProgressBar";
    }
    return "";
}

inline const char *bevelName(platform::layout::Bevel bevel)
{
    using platform::layout::Bevel;
    switch (bevel) {
    case Bevel::None: return "None";
    case Bevel::Raised: return "Raised";
    case Bevel::Lowered: return "Lowered";
    }
    return "";
}

inline const char *alignName(platform::layout::Align align)
{
    using platform::layout::Align;
    switch (align) {
    case Align::Left: return "Left";
    case Align::Right: return "Right";
    case Align::Centre: return "Centre";
    }
    return "";
}

// As UTF-8: a plain C string would reach JavaScript as Latin-1.
inline emscripten::val text(const char *s)
{
    // A null pointer becomes JavaScript's null, so the page can tell a text that is absent from
    // one that is empty.
    return s ? emscripten::val(std::string(s)) : emscripten::val::null();
}

inline emscripten::val toJs(const platform::layout::Font &font)
{
    auto out = emscripten::val::object();
    out.set("face", text(font.face));
    out.set("height", font.height);
    out.set("ansiCharset", font.ansiCharset);
    return out;
}

} // namespace detail

inline emscripten::val toJs(const platform::layout::Form &form)
{
    auto out = emscripten::val::object();
    out.set("name", detail::text(form.name));
    out.set("className", detail::text(form.className));
    out.set("caption", detail::text(form.caption));
    out.set("width", form.width);
    out.set("height", form.height);
    // With outerSize set, width and height measure the whole window with its frame; without it
    // they measure the client area alone.
    out.set("outerSize", form.outerSize);
    out.set("font", detail::toJs(form.font));
    // The frame and the title bar's buttons, as FormWindow takes them.
    out.set("sizeable", form.border == platform::layout::Border::Sizeable);
    out.set("minimize", form.minimizeButton);
    out.set("maximize", form.maximizeButton);
    out.set("stayOnTop", form.stayOnTop);
    return out;
}

inline emscripten::val toJs(const platform::layout::Control &c)
{
    auto out = emscripten::val::object();
    out.set("name", detail::text(c.name));
    // The enumerator names are plain ASCII, the same in Latin-1 and UTF-8, so they need no text().
    out.set("kind", detail::kindName(c.kind));
    out.set("parent", detail::text(c.parent));
    out.set("left", c.left);
    out.set("top", c.top);
    out.set("width", c.width);
    out.set("height", c.height);
    out.set("text", detail::text(c.text));
    out.set("tabStop", c.tabStop);
    out.set("align", detail::alignName(c.align));
    out.set("outer", detail::bevelName(c.outer));
    out.set("inner", detail::bevelName(c.inner));
    out.set("bevelWidth", c.bevelWidth);
    out.set("font", detail::toJs(c.font));
    out.set("autoSize", c.autoSize);
    out.set("minimum", c.minimum);
    out.set("maximum", c.maximum);
    out.set("position", c.position);
    out.set("inFocusOrder", platform::layout::inFocusOrder(c));
    out.set("accessibleName", detail::text(c.accessibleName));
    out.set("description", detail::text(c.description));
    return out;
}

inline emscripten::val toJs(const platform::layout::MenuItem &item)
{
    auto out = emscripten::val::object();
    out.set("name", detail::text(item.name));
    out.set("caption", detail::text(item.caption));
    out.set("radioItem", item.radio);
    out.set("checked", item.checked);
    return out;
}

// Declared ahead of the template: its call to toJs finds overloads of this namespace only if they
// precede it, since argument lookup searches the namespaces of the argument's type instead.
inline emscripten::val toJs(const platform::layout::Menu &menu);

// Every element of a table, in its order.
template <typename T>
emscripten::val toJs(const T *items, std::size_t count)
{
    // A count of zero gives an empty array, never null, and leaves items unread.
    auto out = emscripten::val::array();
    for (std::size_t i = 0; i < count; ++i)
        out.call<void>("push", toJs(items[i]));
    return out;
}

template <typename T, std::size_t N>
emscripten::val toJs(const T (&items)[N])
{
    return toJs(items, N);
}

inline emscripten::val toJs(const platform::layout::Menu &menu)
{
    auto out = emscripten::val::object();
    out.set("name", detail::text(menu.name));
    out.set("caption", detail::text(menu.caption));
    out.set("items", toJs(menu.items, menu.count));
    return out;
}

} // namespace platformweb
