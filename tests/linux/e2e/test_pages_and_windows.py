"""Typing in the dictionary page, the translation window and the About box, on the real program."""

import os
import pathlib
import shutil
import subprocess
import tempfile

import lexenta_e2e
from lexenta_e2e import SEARCH_FIELD, E2ETestCase, built_program, host_colour
from main_window import (HOMEPAGE_LINK_AT, MENU_ABOUT, MENU_EXIT, MENU_TRANSLATE, TRANSLATE_HOST, bring_to_focus,
                         click_button, close_with_window_manager, fake_default_browser, render_label_program,
                         rewrite_version_record, version_line_difference, version_record, wait_for_page_colour)
FIELD_CENTRE = (SEARCH_FIELD[0] + SEARCH_FIELD[2] // 2, SEARCH_FIELD[1] + SEARCH_FIELD[3] // 2)


class TypingInThePageTest(E2ETestCase):
    def start_on_page(self):
        app = self.start_lexenta("[Dic]\nLastDic=2\n")
        window = app.wait_for_window()
        wait_for_page_colour(app, window, "endic.naver.com")
        app.click_in(window, *FIELD_CENTRE)
        return app, window

    def test_enter_submits_the_word_typed_into_the_search_field(self):
        app, window = self.start_on_page()
        mark = self.server.mark()
        app.type_text("apple")
        app.key("Return")
        request = self.server.wait_for_url("endic.naver.com", "/popManager.nhn", after=mark, q="apple")
        self.assertEqual(request.query_value("extra"), "")

    def test_tab_moves_to_the_pages_next_field(self):
        app, window = self.start_on_page()
        mark = self.server.mark()
        app.type_text("one")
        app.key("Tab")
        app.type_text("two")
        app.key("Return")
        request = self.server.wait_for_url("endic.naver.com", "/popManager.nhn", after=mark, q="one")
        self.assertEqual(request.query_value("extra"), "two")

    def test_after_switching_dictionaries_enter_still_reaches_the_new_page(self):
        app, window = self.start_on_page()
        click_button(app, window, "daum")
        wait_for_page_colour(app, window, "engdic.daum.net")
        app.click_in(window, *FIELD_CENTRE)
        mark = self.server.mark()
        app.type_text("pear")
        app.key("Return")
        self.server.wait_for_url("engdic.daum.net", "/dicen/small_top.do", after=mark, q="pear")


class TranslationWindowTest(E2ETestCase):
    def test_loaded_at_start_shown_by_button_and_keeps_its_text_across_closing(self):
        app = self.start_lexenta()
        main = app.wait_for_window()
        self.server.wait_for_url(TRANSLATE_HOST, "/")
        self.assertFalse(app.search("--pid", str(app.pid), "--all", "--onlyvisible", "--name", "^Google Translate$"))

        click_button(app, main, "translate")
        translation = app.wait_for_window("Google Translate")
        frame, client = app.frame_geometry(translation), app.client_geometry(translation)
        self.assertEqual((frame.x, frame.y, client.width, client.height), (0, 0, 1103, 594))
        wait_for_page_colour(app, translation, TRANSLATE_HOST)
        self.assertNotIn("_NET_WM_STATE_SKIP_TASKBAR", app.wm_state(translation))

        app.click_in(translation, *FIELD_CENTRE)
        app.type_text("kept")
        close_with_window_manager(app, translation)
        close_with_window_manager(app, main)
        mark = self.server.mark()
        app.choose_tray_menu_entry(MENU_TRANSLATE)
        translation = app.wait_for_window("Google Translate")
        self.assertFalse(app.is_viewable(main), "the translation window works while the main one is hidden")
        app.click_in(translation, SEARCH_FIELD[0] + SEARCH_FIELD[2] - 4, FIELD_CENTRE[1])
        app.key("Return")
        self.server.wait_for_url(TRANSLATE_HOST, "/", after=mark, q="kept")

    def test_its_page_and_the_dictionarys_run_with_the_programs_and_the_users_engine_flags(self):
        # The program's own switches reach the web engine: pages of two different sites, each
        # painted, and a single zygote. Flags the user gives the engine (which then must name the
        # stub's proxy too) are in effect beside them, in every renderer.
        cases = {
            "no flags of the user's": (None, None),
            "flags of the user's": (f"--proxy-server={self.server.proxy_url} --lang=ko", "--lang=ko"),
        }
        for name, (flags, seen_in_renderer) in cases.items():
            with self.subTest(name):
                app = self.start_lexenta("[Dic]\nLastDic=2\n", extra_env={"QTWEBENGINE_CHROMIUM_FLAGS": flags})
                try:
                    main = app.wait_for_window()
                    wait_for_page_colour(app, main, "endic.naver.com")
                    click_button(app, main, "translate")
                    translation = app.wait_for_window("Google Translate")
                    wait_for_page_colour(app, translation, TRANSLATE_HOST)
                    renderers = app.web_renderers()
                    self.assertTrue(renderers, "the pages' renderers")
                    zygotes = [h for h in app.web_engine_helpers() if "--type=zygote" in h.command_line]
                    self.assertEqual(len(zygotes), 1, [z.command_line for z in zygotes])
                    if seen_in_renderer:
                        for renderer in renderers:
                            self.assertIn(seen_in_renderer, renderer.command_line)
                finally:
                    app.close()

    def test_choosing_it_while_visible_brings_it_to_the_front(self):
        app = self.start_lexenta()
        main = app.wait_for_window()
        click_button(app, main, "translate")
        translation = app.wait_for_window("Google Translate")
        bring_to_focus(app, main)
        click_button(app, main, "translate")
        app.wait(lambda: app.topmost_window() == translation, 10, "the translation window on top")


class AboutBoxTest(E2ETestCase):
    def assert_version_shown(self, app, about, text):
        def draw_label(label, path):
            subprocess.run([str(render_label_program()), label, str(path)], env=self.desktop.env, check=True,
                           capture_output=True)
        self.assertEqual(version_line_difference(app, about, text, self.artefacts, draw_label), "0",
                         f"the version line does not read {text!r}")

    def open_about(self, app, main):
        click_button(app, main, "about")
        return app.wait_for_window("About Lexenta")

    def test_shows_the_version_of_its_program_file_and_is_modal(self):
        app = self.start_lexenta()
        main = app.wait_for_window()
        wait_for_page_colour(app, main, "www.google.co.kr")
        about = self.open_about(app, main)
        self.assert_version_shown(app, about, os.environ["LEXENTA_VERSION_TEXT"])

        mark = self.server.mark()
        click_button(app, main, "naver")
        app.key("Escape", window=about)
        self.assertTrue(app.is_viewable(about), "Escape does nothing")
        self.assertFalse([r for r in self.server.requests()[mark:] if r.host == "endic.naver.com"],
                         "the main window takes no input while the box is open")

        bring_to_focus(app, about)
        app.key("Return")
        app.wait_viewable(about, viewable=False)
        click_button(app, main, "naver")
        self.server.wait_for_url("endic.naver.com", "/popManager.nhn", after=mark)

    def test_a_rewritten_or_missing_record_shows_in_the_box(self):
        folder = pathlib.Path(tempfile.mkdtemp(prefix="lexenta-version-"))
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        cases = [("rewritten", version_record(10, 0, 0, 200), "v 10.0.0.200"), ("removed", None, "v 0.0.0.0")]
        for name, record, text in cases:
            with self.subTest(name):
                program = folder / name / "lexenta"
                program.parent.mkdir()
                shutil.copy2(built_program(), program)
                if record is None:
                    subprocess.run(["objcopy", "--remove-section=.lexenta.version", str(program)], check=True)
                else:
                    rewrite_version_record(program, record, folder / f"{name}.bin")
                app = self.start_lexenta(executable=program)
                about = self.open_about(app, app.wait_for_window())
                self.assert_version_shown(app, about, text)
                app.terminate()

    def test_the_link_opens_the_home_pages_search_in_the_default_browser_and_the_box_stays(self):
        env, log = fake_default_browser(self.artefacts / "bin")
        app = self.start_lexenta(extra_env=env)
        about = self.open_about(app, app.wait_for_window())
        app.click_in(about, *HOMEPAGE_LINK_AT)
        app.wait(lambda: log.exists() and log.read_text().strip(), 20, "the default browser to be called")
        self.assertEqual(log.read_text().splitlines(), [f"call <{os.environ['LEXENTA_HOMEPAGE_SEARCH']}>"])
        self.assertTrue(app.is_viewable(about))

    def test_tray_menu_and_exit_stay_available_while_the_box_is_open(self):
        app = self.start_lexenta("[FormPos]\nLeft=260\nTop=40\n")
        main = app.wait_for_window()
        app.wait_for_tray_icon()
        app.choose_tray_menu_entry(MENU_ABOUT)
        about = app.wait_for_window("About Lexenta")
        frame, owner = app.frame_geometry(about), app.frame_geometry(main)
        self.assertLessEqual(abs((frame.x + frame.width // 2) - (owner.x + owner.width // 2)), 2)
        self.assertLessEqual(abs((frame.y + frame.height // 2) - (owner.y + owner.height // 2)), 2)

        app.choose_tray_menu_entry(MENU_ABOUT)
        self.assertEqual(len(app.search("--pid", str(app.pid), "--all", "--onlyvisible", "--name", "^About Lexenta$")), 1)
        app.choose_tray_menu_entry(MENU_EXIT)
        self.assertEqual(app.wait_exit(), 0)
        self.assertIn("Left=260", app.ini_path.read_text(encoding="utf-8"))


if __name__ == "__main__":
    lexenta_e2e.main()
