"""travik-demo as a screen reader sees it: a pyatspi client on a private desktop (a11y_session) reads the tree,
the sliders' values and states, follows the focus with the keyboard, sets a value through the Value interface,
drags a thumb with XTest, runs the buttons' actions and finds the alert and the tool tip.

One demo runs for the whole file; the tests run in the order of their names and each leaves the dialog as the
next expects it.
"""

import os
import subprocess
import sys
import time
import unittest
import warnings

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from a11y_session import Session, wait_for  # noqa: E402
import xinput  # noqa: E402

PROGRAM = None
session = None
pyatspi = None
app = None
events = []


def setUpModule():
    global session, pyatspi, app
    warnings.simplefilter("ignore", DeprecationWarning)  # pyatspi's own use of older libatspi calls
    session = Session(PROGRAM).start()
    pyatspi = session.atspi()
    # Listening before the program starts: it reads the listeners from the registry when it joins the bus.
    for kind in ("object:state-changed", "object:property-change:accessible-value",
                 "object:property-change:accessible-name", "focus:", "window:activate"):
        pyatspi.Registry.registerEventListener(events.append, kind)
    session.start_program()
    app = session.application("travik-demo")


def tearDownModule():
    if session is not None:
        session.stop()


def pump(seconds=0.0):
    """Lets the client's main context deliver events for a while."""
    from gi.repository import GLib
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= deadline:
            return
        time.sleep(0.01)


def until(predicate, timeout=10.0, what="a condition"):
    def step():
        pump()
        return predicate()
    return wait_for(step, timeout, what=what)


def children(obj):
    return [c for c in (obj.getChildAtIndex(i) for i in range(obj.childCount)) if c is not None]


def states(obj):
    return {pyatspi.stateToString(s) for s in obj.getState().getStates()}


def dialog():
    return until(lambda: next((c for c in children(app) if c.name == "Travik"), None), what="the dialog")


def control(name, role=None):
    found = [c for c in children(dialog()) if c.name == name and (role is None or c.getRoleName() == role)]
    if len(found) != 1:
        raise AssertionError("%d controls named %r" % (len(found), name))
    return found[0]


def sliders():
    return [c for c in children(dialog()) if c.getRoleName() == "slider"]


def attributes(obj):
    return dict(a.split(":", 1) for a in obj.getAttributes())


def centre(obj):
    e = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x + e.width // 2, e.y + e.height // 2


class DemoAccessibilityTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = xinput.Display(session.env["DISPLAY"])

    @classmethod
    def tearDownClass(cls):
        cls.x.close()

    def test_1_tree_and_sliders(self):
        self.assertEqual(app.getRoleName(), "application")
        d = dialog()
        self.assertEqual(d.getRoleName(), "dialog")
        self.assertLessEqual({"active", "modal", "showing", "visible", "enabled"}, states(d))
        self.assertEqual(d.getIndexInParent(), children(app).index(d))
        # Where the X server has the window (a magnifier follows these).
        info = subprocess.run(["xwininfo", "-name", "Travik"], env=session.env, capture_output=True, text=True).stdout
        geometry = {k.strip(): int(v) for k, v in (line.split(":", 1) for line in info.splitlines()
                    if line.strip().startswith(("Absolute", "Width", "Height")))}
        e = d.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.assertEqual((e.x, e.y, e.width, e.height),
                         (geometry["Absolute upper-left X"], geometry["Absolute upper-left Y"], geometry["Width"],
                          geometry["Height"]))
        # name, minimum, maximum, increment, value, value text
        expected = [
            ("SHORT INT", 0, 10, 1, 1, "1"),
            ("DOUBLE VALUES", 0, 10000, 1e-10, 10.6, "10.6000000000"),
            ("Test", -1, 1, 1e-6, -0.567894, "-0.567894"),
            ("Min Height Slide", -10000000, 10000000, 100, -500, "-500"),
        ]
        found = sliders()
        self.assertEqual([s.name for s in found], [e[0] for e in expected])
        for s, (name, low, high, step, value, text) in zip(found, expected):
            with self.subTest(slider=name):
                v = s.queryValue()
                self.assertEqual(v.minimumValue, low)
                self.assertEqual(v.maximumValue, high)
                self.assertAlmostEqual(v.minimumIncrement, step, delta=step * 1e-9)
                self.assertAlmostEqual(v.currentValue, value, delta=step / 2)
                self.assertLessEqual({"focusable", "horizontal", "enabled", "sensitive", "showing"}, states(s))
                self.assertEqual(s.parent, d)
                if text is not None:
                    self.assertEqual(attributes(s)["valuetext"], text)

    def test_2_every_control_has_a_role_and_focusable_ones_a_name(self):
        roles = {}
        for c in children(dialog()):
            roles.setdefault(c.getRoleName(), []).append(c.name)
            if "focusable" in states(c):
                self.assertTrue(c.name, "a focusable %s without a name" % c.getRoleName())
        self.assertEqual(roles["toggle button"], ["Enable Sliders"])
        self.assertIn("Slider thumb position is at 1", roles["label"])
        for name in ("OK", "Cancel", "Narrower", "Wider", "Move Left", "Move Right", "Taller", "Shorter",
                     "Slider Color", "Test Options", "Precision", "Bad Params"):
            self.assertIn(name, roles["push button"])
        self.assertIn("checked", states(control("Enable Sliders")))
        self.assertIn("has popup", states(control("Test Options")))
        self.assertIn("is default", states(control("OK")))
        self.assertEqual(control("Move Left").description, "Moves the Test slider to the left")

    def test_3_tab_moves_the_focus_and_tells_it(self):
        # Without a window manager the X server sends keys to the window under the pointer until the program
        # takes the focus: a click on the dialog's empty corner makes sure the keys reach it.
        e = dialog().queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.x.move(e.x + 3, e.y + 3)
        self.x.button(1, True)
        self.x.button(1, False)
        control("OK").queryComponent().grabFocus()
        until(lambda: "focused" in states(control("OK")), what="OK focused")
        del events[:]
        reached = []
        for _ in range(4):
            self.x.key("Tab")
            until(lambda: any(e.type == "object:state-changed:focused" and e.detail1 == 1 and
                              e.source.name not in reached + ["OK"] for e in events), what="a focus event")
            focused = [e.source.name for e in events if e.type == "object:state-changed:focused" and e.detail1]
            reached.append(focused[-1])
        # The tab order is the template's: OK, Cancel, SHORT INT, Enable Sliders, Test, ...
        self.assertEqual(reached[:3], ["Cancel", "SHORT INT", "Enable Sliders"])
        self.assertIn("focused", states(control(reached[-1])))

    def test_4_setting_the_value_is_a_change_by_the_user(self):
        short = control("SHORT INT", "slider")
        box = short.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        before = self.x.pixels(box.x, box.y, box.width, box.height)
        del events[:]
        short.queryValue().currentValue = 7.4  # rounded to the precision 0
        until(lambda: short.queryValue().currentValue == 7, what="the new value")
        # The dialog's position text follows, as it does for a key.
        until(lambda: any(c.name == "Slider thumb position is at 7" for c in children(dialog())),
              what="the position text")
        until(lambda: any(e.type == "object:property-change:accessible-value" and e.source == short
                          for e in events), what="a value event")
        self.assertEqual(attributes(short)["valuetext"], "7")
        after = self.x.pixels(box.x, box.y, box.width, box.height)
        self.assertNotEqual(before, after, "the thumb did not move on the screen")
        # Out of range: held at the end; the control refuses nothing but NaN.
        short.queryValue().currentValue = 1e9
        until(lambda: short.queryValue().currentValue == 10, what="the clamped value")
        short.queryValue().currentValue = float("nan")
        pump(0.2)
        self.assertEqual(short.queryValue().currentValue, 10)

    def test_5_a_drag_sends_value_events(self):
        test = control("Test", "slider")
        start = test.queryValue().currentValue
        box = test.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x, y = centre(test)
        del events[:]
        self.x.move(box.x + box.width // 3, y)
        self.x.button(1, True)
        for dx in range(0, 60, 10):
            self.x.move(box.x + box.width // 3 + dx, y)
            pump(0.05)
        self.x.button(1, False)
        until(lambda: sum(1 for e in events if e.type == "object:property-change:accessible-value" and
                          e.source == test) >= 2, what="value events of the drag")
        self.assertNotEqual(test.queryValue().currentValue, start)

    def test_6_the_tip_is_a_tool_tip_while_open(self):
        test = control("Test", "slider")
        x, y = centre(test)
        self.x.move(x, y)
        self.x.button(3, True)
        self.x.button(3, False)
        tip = until(lambda: next((c for c in children(app) if c.getRoleName() == "tool tip"), None),
                    what="the tool tip")
        self.assertIn("showing", states(tip))
        self.assertEqual(tip.name, attributes(test)["valuetext"])
        self.x.button(3, True)
        self.x.button(3, False)
        until(lambda: not any(c.getRoleName() == "tool tip" for c in children(app)), what="the tip to close")

    def test_7_enable_sliders_clears_the_sensitive_state(self):
        toggle = control("Enable Sliders")
        short = control("SHORT INT", "slider")
        action = toggle.queryAction()
        self.assertEqual(action.getName(0), "click")
        del events[:]
        action.doAction(0)
        until(lambda: "sensitive" not in states(short), what="the SHORT slider disabled")
        self.assertNotIn("enabled", states(short))
        self.assertNotIn("checked", states(toggle))
        until(lambda: any(e.type == "object:state-changed:sensitive" and e.detail1 == 0 and e.source == short
                          for e in events), what="a sensitive state event")
        until(lambda: any(c.name == "Slider is disabled" for c in children(dialog())), what="the position text")
        # A disabled slider refuses a value.
        short.queryValue().currentValue = 3
        pump(0.2)
        self.assertEqual(short.queryValue().currentValue, 10)
        action.doAction(0)
        until(lambda: "sensitive" in states(short), what="the SHORT slider enabled")
        self.assertIn("checked", states(toggle))

    def test_9_the_menu_and_its_items(self):
        test = control("Test", "slider")
        del events[:]
        control("Test Options").queryAction().doAction(0)
        menu = until(lambda: next((c for c in children(app) if c.getRoleName() == "menu"), None), what="the menu")
        items = children(menu)
        self.assertIn("showing", states(menu))
        self.assertEqual([i.getRoleName() for i in items], ["menu item"] * 10)
        self.assertEqual(items[3].name, "Change Caption")
        self.assertEqual(items[5].name, "Change Min & Max")  # a doubled ampersand is one
        e = items[3].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        m = menu.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.assertTrue(m.x <= e.x and e.x + e.width <= m.x + m.width and m.y <= e.y < m.y + m.height)
        # The keyboard in the menu moves the focus from entry to entry.
        del events[:]
        self.x.key("Down")
        self.x.key("Down")
        until(lambda: any(e.type == "object:state-changed:focused" and e.detail1 == 1 and e.source == items[1]
                          for e in events), what="focus on the second entry")
        self.assertIn("focused", states(items[1]))
        self.assertEqual(items[3].queryAction().getName(0), "click")
        items[3].queryAction().doAction(0)
        until(lambda: not any(c.getRoleName() == "menu" for c in children(app)), what="the menu to close")
        # The command changes the caption two seconds later; the slider's name follows and says so.
        until(lambda: test.name == "Test This Slider", timeout=10, what="the new caption")
        until(lambda: any(e.type == "object:property-change:accessible-name" and e.source == test for e in events),
              what="a name event")

    def test_8_bad_params_shows_an_alert(self):
        control("Bad Params").queryAction().doAction(0)
        alert = until(lambda: next((c for c in children(app) if c.getRoleName() == "alert"), None),
                      what="the alert")
        self.assertEqual(alert.name, "std::invalid_argument")
        labels = [c.name for c in children(alert) if c.getRoleName() == "label"]
        self.assertIn("Wrong parameters in slTest.SetInitVals(-0.0002, 0.0002, -1, 0)", labels)
        self.assertLessEqual({"modal", "active"}, states(alert))
        self.assertNotIn("active", states(dialog()))
        ok = next(c for c in children(alert) if c.getRoleName() == "push button")
        ok.queryAction().doAction(0)
        until(lambda: not any(c.getRoleName() == "alert" for c in children(app)), what="the alert to close")


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
