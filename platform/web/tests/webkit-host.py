#!/usr/bin/python3
# A WebKitGTK browser for WebKitWebDriver, for the tests that need what
# MiniBrowser's automation mode does not give: MiniBrowser then always runs
# in an ephemeral session, which WebKit keeps without an HTTP cache, as a
# private window. Here the session keeps its data in WEBKIT_HOST_PROFILE
# (ephemeral where that is unset), and WEBKIT_HOST_FIRST, a script file,
# runs first in every page, as the page's own first script, without
# changing what the server sent.
import os

import gi

gi.require_version('Gtk', '3.0')
gi.require_version('WebKit2', '4.1')
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

# The driver matches the session's browserName (webkit.js asks for
# MiniBrowser) against the program's name.
GLib.set_prgname('MiniBrowser')
profile = os.environ.get('WEBKIT_HOST_PROFILE')
if profile:
    manager = WebKit2.WebsiteDataManager(base_data_directory=os.path.join(profile, 'data'),
                                         base_cache_directory=os.path.join(profile, 'cache'))
else:
    manager = WebKit2.WebsiteDataManager.new_ephemeral()
context = WebKit2.WebContext(website_data_manager=manager)
context.set_automation_allowed(True)
content = WebKit2.UserContentManager()
first = os.environ.get('WEBKIT_HOST_FIRST')
if first:
    with open(first, encoding='utf-8') as f:
        content.add_script(WebKit2.UserScript.new(f.read(), WebKit2.UserContentInjectedFrames.ALL_FRAMES,
                                                  WebKit2.UserScriptInjectionTime.START, None, None))


def close(view, window):
    window.destroy()


def new_view(session):
    view = WebKit2.WebView(web_context=context, user_content_manager=content, is_controlled_by_automation=True)
    window = Gtk.Window()
    window.set_default_size(800, 600)
    window.add(view)
    window.show_all()
    view.connect('close', close, window)
    return view


def started(context, session):
    info = WebKit2.ApplicationInfo()
    info.set_version(WebKit2.get_major_version(), WebKit2.get_minor_version(), WebKit2.get_micro_version())
    session.set_application_info(info)
    session.connect('create-web-view', new_view)


context.connect('automation-started', started)
Gtk.main()
