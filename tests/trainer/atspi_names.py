# What a screen reader finds in the trainer's and the editor's windows: run under a session bus
# of its own, it lays out a program folder, starts an X server and the programs in it, walks
# their AT-SPI trees (the practice page, each panel and dialog opened by its tile's press action;
# the exam's login card and terminal; the editor's chooser, list and its dialogs) and fails naming each control a screen reader
# could not name, press or reach.
import html
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

import pyatspi

TILES = ["顺序练习", "初步练习", "难题练习", "模拟考试", "错误集", "题库", "考试历史", "设置", "关于",
         "专项练习", "错题复习", "学习统计", "关闭", "最小化"]
# How many nodes were checked, by where: the page, each panel, each dialog.
CHECKED = {}
# The tiles that open a panel in the window, named as their panel.
PANEL_TILES = ["错误集", "题库", "专项练习", "学习统计", "关于"]
# The editor list's buttons that open a dialog, and the dialog's title.
EDITOR_DIALOGS = [("添加", "添加"), ("题库信息", "题库信息"), ("恢复备份……", "恢复")]
# The tiles that open a dialog, and the dialog's title.
DIALOG_TILES = [("设置", "设置"), ("考试历史", "历史考试")]
# Roles whose name is what they show, or that only hold others: they need no name of their own.
UNNAMED_ROLES = {pyatspi.ROLE_SCROLL_BAR, pyatspi.ROLE_TEXT, pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC,
                 pyatspi.ROLE_PARAGRAPH, pyatspi.ROLE_SECTION, pyatspi.ROLE_DOCUMENT_WEB,
                 pyatspi.ROLE_DOCUMENT_FRAME, pyatspi.ROLE_IMAGE, pyatspi.ROLE_TABLE_CELL}
# Roles a learner acts on: each must be named and take the focus.
CONTROL_ROLES = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TOGGLE_BUTTON}


def wait_for(done, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = done()
        if value:
            return value
        time.sleep(0.25)
    return None


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def walk(node, depth=0):
    """Every showing node under node, with its depth; a broken node is passed over."""
    if depth > 60:
        return
    yield node, depth
    try:
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return
    for child in children:
        if child is not None and showing(child):
            yield from walk(child, depth + 1)


def text_of(node):
    parts = [node.name or "", node.description or ""]
    try:
        t = node.queryText()
        parts.append(t.getText(0, t.characterCount))
    except NotImplementedError:
        pass
    except Exception:
        pass
    return " ".join(parts)


def press_index(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return None
    names = [action.getName(i).lower() for i in range(action.nActions)]
    return names.index("press") if "press" in names else None


def unnamed(nodes, where):
    """What a screen reader could not name or reach among nodes, as failures."""
    CHECKED[where] = len(nodes)
    failures = []
    for node, depth in nodes:
        role = node.getRole()
        if role in CONTROL_ROLES and node.getState().contains(pyatspi.STATE_ENABLED) \
                and not node.getState().contains(pyatspi.STATE_FOCUSABLE):
            failures.append("%s: %s %r cannot take the focus" % (where, node.getRoleName(), node.name))
        editable = role == pyatspi.ROLE_TEXT and node.getState().contains(pyatspi.STATE_EDITABLE)
        if node.name or (role in UNNAMED_ROLES and not editable):
            continue
        # Qt's own wrappers inside a named scroll area or view (its viewport, its bars' box).
        parent = node.parent
        if role in (pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL) and parent is not None and parent.name:
            continue
        failures.append("%s: unnamed %s at depth %d under %s %r" % (where, node.getRoleName(), depth,
                                                                     parent.getRoleName() if parent else None,
                                                                     parent.name if parent else None))
    return failures


def press_escape(env, title):
    """Esc in the window of that title, given the focus first (no window manager gives it)."""
    found = subprocess.run(["xdotool", "search", "--name", title], env=env, capture_output=True, text=True)
    for window in found.stdout.split():
        subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, capture_output=True, timeout=10)
        subprocess.run(["xdotool", "key", "--clearmodifiers", "Escape"], env=env, capture_output=True, timeout=10)


def plain(question_html):
    text = re.sub(r"<[^>]+>", "", question_html.replace("\r\n", "\n"))
    return re.sub(r"\s+", "", html.unescape(text))


def trainer_window(title="明途学驾", exact=False):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is None or not showing(window):
                continue  # a dialog hidden for its next use
            if window.name == title if exact else title in (window.name or ""):
                return window
    return None


def dialog_failures(env, title, where):
    """What a screen reader misses in the dialog just opened, and whether Esc closed it."""
    dialog = wait_for(lambda: trainer_window(title), 20)
    if dialog is None:
        return ["%s: no dialog %s" % (where, title)], True
    time.sleep(1)
    failures = unnamed(list(walk(dialog)), title)
    press_escape(env, title)
    if not wait_for(lambda: trainer_window(title) is None, 20):
        return failures + ["%s: %s still open after Esc" % (where, title)], False
    return failures, True


def main(folder):
    # The registry must be up before the trainer starts, or the trainer has no one to join.
    pyatspi.Registry.getDesktop(0).childCount
    server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                              stdout=subprocess.PIPE)
    display = server.stdout.readline().decode().strip()
    if not display:
        print("FAIL: the X server did not start")
        return 1
    env = dict(os.environ, DISPLAY=":" + display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_ACCESSIBILITY="1", HOME=os.path.dirname(folder))
    trainer = subprocess.Popen([os.path.join(folder, "明途学驾")], cwd=folder, env=env)
    failures = []
    try:
        window = wait_for(trainer_window, 60)
        if window is None:
            print("FAIL: no window of the trainer in the AT-SPI tree")
            return 1
        # The first question is on show once its ID is.
        id_label = wait_for(lambda: next((n for n, _ in walk(window) if re.match(r"本题ID：\d+", n.name or "")), None),
                            60)
        nodes = list(walk(window))
        named = {}
        for node, _ in nodes:
            named.setdefault(node.name or "", []).append(node)

        for caption in TILES:
            buttons = [n for n in named.get(caption, []) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
            if not buttons:
                failures.append("tile %s: no push button of that name" % caption)
            elif not buttons[0].getState().contains(pyatspi.STATE_FOCUSABLE):
                failures.append("tile %s: cannot take the focus" % caption)
            elif press_index(buttons[0]) is None:
                failures.append("tile %s: cannot be pressed" % caption)

        answers = [n for n in nodes if n[0].getRole() == pyatspi.ROLE_PUSH_BUTTON
                   and n[0].name in ("选项A", "选项B", "选项C", "选项D", "正确", "错误")]
        if len(answers) not in (2, 4):
            failures.append("answer buttons: %s" % [a.name for a, _ in answers])

        failures += unnamed(nodes, "page")

        # The question on show is there as text, as the bank has it.
        if id_label is None:
            failures.append("no question ID on show")
        else:
            qid = int(re.search(r"\d+", id_label.name).group())
            bank = sqlite3.connect(os.path.join(folder, "小车.stk"))
            row = bank.execute("SELECT ti_neirong FROM tiku WHERE ID = ?", (qid,)).fetchone()
            wanted = plain(row[0])[:12] if row else None
            found = wait_for(lambda: any(wanted and wanted in re.sub(r"\s+", "", text_of(n)) for n, _ in walk(window)),
                             30)
            if not found:
                failures.append("question %d: its text %r is nowhere in the tree" % (qid, wanted))

        # Each panel a tile opens, opened as a screen reader would: by the tile's press action.
        for caption in PANEL_TILES:
            tile = next((n for n, _ in walk(window) if n.name == caption and n.getRole() == pyatspi.ROLE_PUSH_BUTTON),
                        None)
            if tile is None or press_index(tile) is None:
                continue
            tile.queryAction().doAction(press_index(tile))
            panel = wait_for(lambda: next((n for n, _ in walk(window) if n.name == caption
                                           and n.getRole() != pyatspi.ROLE_PUSH_BUTTON), None), 20)
            if panel is None:
                failures.append("panel %s: not shown after its tile was pressed" % caption)
                continue
            time.sleep(1)
            failures += unnamed(list(walk(panel)), caption)

        # A mock exam handed in at once: the results panel.
        if press(window, "模拟考试") and wait_for(lambda: any(n.name == "交卷" for n, _ in walk(window)), 20):
            press(window, "交卷")
            results = wait_for(lambda: next((n for n, _ in walk(window) if n.name == "考试成绩"), None), 20)
            if results is None:
                failures.append("no results panel after 交卷")
            else:
                time.sleep(1)
                failures += unnamed(list(walk(results)), "考试成绩")
        else:
            failures.append("no 交卷 after 模拟考试 was pressed")

        # The dialogs of the bar, each found as a window of the trainer's and left by Esc.
        for caption, title in DIALOG_TILES:
            tile = next((n for n, _ in walk(window) if n.name == caption and n.getRole() == pyatspi.ROLE_PUSH_BUTTON),
                        None)
            if tile is None or press_index(tile) is None:
                continue
            tile.queryAction().doAction(press_index(tile))
            found, closed = dialog_failures(env, title, "dialog %s" % title)
            failures += found
            if not closed:
                break
    finally:
        trainer.kill()
        trainer.wait()
    try:
        failures += exam_failures(folder, env)
        failures += editor_failures(folder, env)
    finally:
        server.kill()
        server.wait()
    for f in failures:
        print("FAIL:", f)
    print("checked: " + ", ".join("%s %d" % kv for kv in CHECKED.items()))
    print("%d nodes checked, %d failures" % (sum(CHECKED.values()), len(failures)))
    return 1 if failures else 0


def exam_failures(folder, env):
    """明途学驾 KAOSHI: the login card, then the terminal it opens by its 确认."""
    exam = subprocess.Popen([os.path.join(folder, "明途学驾"), "KAOSHI"], cwd=folder, env=env)
    failures = []
    try:
        card = wait_for(lambda: trainer_window("明途学驾模拟考试版", exact=True), 60)
        if card is None:
            return ["exam: no login card"]
        time.sleep(1)
        failures += unnamed(list(walk(card)), "考试登录")
        confirm = next((n for n, _ in walk(card) if n.name == "确认" and press_index(n) is not None), None)
        if confirm is None:
            return failures + ["exam: no 确认 on the login card"]
        confirm.queryAction().doAction(press_index(confirm))
        terminal = wait_for(lambda: trainer_window("明途学驾模拟考试", exact=True), 60)
        if terminal is None:
            return failures + ["exam: no terminal after 确认"]
        time.sleep(2)
        nodes = list(walk(terminal))
        failures += unnamed(nodes, "考试")
        answers = [n.name for n, _ in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON
                   and n.name in ("选项A", "选项B", "选项C", "选项D", "正确", "错误")]
        if len(answers) not in (2, 4):
            failures.append("exam: answer buttons %s" % answers)
    finally:
        exam.kill()
        exam.wait()
    return failures


def editor_failures(folder, env):
    """The editor's bank chooser, its list of the first bank, and the dialogs the list opens."""
    editor = subprocess.Popen([os.path.join(folder, "题库编辑")], cwd=folder, env=env)
    failures = []
    try:
        chooser = wait_for(lambda: trainer_window("选择题库"), 30)
        if chooser is None:
            return ["editor: no bank chooser"]
        time.sleep(1)
        failures += unnamed(list(walk(chooser)), "选择题库")
        if not press(chooser, "打开"):
            return failures + ["editor: no 打开 in the chooser"]
        window = wait_for(lambda: trainer_window("题库作者是"), 30)
        if window is None:
            return failures + ["editor: no list after 打开"]
        time.sleep(1)
        failures += unnamed(list(walk(window)), "题目列表")
        for caption, title in EDITOR_DIALOGS:
            if not press(window, caption):
                failures.append("editor: no button %s" % caption)
                continue
            found, closed = dialog_failures(env, title, "editor, after %s" % caption)
            failures += found
            if not closed:
                break
    finally:
        editor.kill()
        editor.wait()
    return failures


def press(window, name):
    """Presses the button of that name in window by its action; false when there is none."""
    button = next((n for n, _ in walk(window) if n.name == name and press_index(n) is not None), None)
    if button is None:
        return False
    button.queryAction().doAction(press_index(button))
    return True


def laid_out(trainer, editor, data, home):
    """The built program folder with the trainer and the editor in it, as installed, in home."""
    folder = os.path.join(home, "folder")
    shutil.copytree(data, folder, symlinks=True)
    shutil.copy(trainer, os.path.join(folder, "明途学驾"))
    shutil.copy(editor, os.path.join(folder, "题库编辑"))
    return folder


if __name__ == "__main__":
    # trainer editor data: the built trainer and editor, and the built program folder.
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as home:
        sys.exit(main(laid_out(sys.argv[1], sys.argv[2], sys.argv[3], home)))
