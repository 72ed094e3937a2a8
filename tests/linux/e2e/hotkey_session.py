"""What the tests of a desktop session's hotkey share: Lexenta started on Naver's page, and the
check that Ctrl+Shift+D shows the window ready for typing."""

NAVER = ("endic.naver.com", "/popManager.nhn")
ON_NAVER = "[FormPos]\nLeft=200\nTop=120\n[Dic]\nLastDic=2\n"


class HotkeyChecks:
    """Mixed into a test case that has the stub `server`."""

    def assert_hotkey_shows_it_ready_for_typing(self, app):
        """Ctrl+Shift+D shows the window on top with the focus, and a word typed at once reaches
        the page's search."""
        mark = self.server.mark()
        app.key("ctrl+shift+d")
        app.wait_active()
        app.type_text("apple")
        app.key("return")
        self.server.wait_for_url(*NAVER, after=mark, q="apple")
