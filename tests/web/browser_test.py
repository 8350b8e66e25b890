#!/usr/bin/python3
"""The web page in headless Chromium, used as a person uses it: keyboard and
mouse on the page's own controls. What the page shows is checked against the
native steamcalc-cli on the same requests.

    browser_test.py --site build/web/site --cli build/cli/steamcalc-cli \
                    --artifacts build/web/artifacts [--random 500] [--seed 1]

--axe names axe-core's axe.min.js (npm, pinned by package-lock.json beside
this file): the accessibility audit runs in the default and the phone layout,
with a box and the comparison window open, and must find nothing.

Writes screenshots of a wet-steam calculation (wet-steam.png) and of the phone
layout (phone.png, phone-comparison.png), and the measured figures (figures.txt: site size, time to the first paint and to the
window, time of one calculation) into the artifacts folder; the figures are a
record, not a pass condition.
"""
import argparse
import json
import os
import random
import subprocess
import sys
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

ARGS = None

MEDIA = {'superheated': 'OptVs1', 'saturated': 'OptVs2', 'water': 'OptVs3'}
COMBINATIONS = {'PT': 'OptPT', 'Ph': 'OptPh', 'Th': 'OptTh', 'P': 'OptP', 'T': 'OptT',
                'PX': 'OptPX', 'TX': 'OptTX'}
FIELDS = {'P': 'TxtPin', 'T': 'TxtTin', 'h': 'TxtHin', 'X': 'TxtXin'}
OUTPUTS = {'p': 'TxtPout', 't': 'TxtTout', 'h': 'TxtHout', 's': 'TxtSout', 'v': 'TxtVout',
           'h_liq': 'TxtH1out', 'h_vap': 'TxtH2out', 's_liq': 'TxtS1out',
           's_vap': 'TxtS2out', 'v_liq': 'TxtV1out', 'v_vap': 'TxtV2out', 'r': 'TxtRout',
           'x': 'TxtXout'}
IN_RANGE = {'P': '5', 'T': '300', 'h': '2000', 'X': '0,5'}
CHECK_DIGITS = ['Ошибка ввода', 'Проверьте цифры и десятичный разделитель', 16]
LOCALES = {',': ('ru-RU', 'ru_RU.UTF-8'), '.': ('en-US', 'C')}


def cli_run(medium, given, texts, sep):
    argv = [ARGS.cli, '--json', '--medium', medium, '--given', given,
            '--locale', LOCALES[sep][1]]
    argv += [f'--{name}={text}' for name, text in texts.items()]
    return subprocess.run(argv, capture_output=True, text=True, check=False)


def cli(medium, given, texts, sep):
    """The native program's answer: (exit status, {"fields", "messages"}); the
    second is None for a usage error (status 2), such as a field left out."""
    run = cli_run(medium, given, texts, sep)
    return run.returncode, (json.loads(run.stdout) if run.returncode in (0, 1) else None)


def offered_by_cli():
    """{medium: {given: [fields]}}: what the native program accepts as a request
    the window lets a person make (a combination it does not offer and a field
    it does not use are usage errors that say so)."""
    table = {}
    for medium in MEDIA:
        table[medium] = {}
        for given in COMBINATIONS:
            if 'is not offered' in cli_run(medium, given, {}, '.').stderr:
                continue
            table[medium][given] = [f for f in FIELDS if 'is not used' not in
                                    cli_run(medium, given, {f: '1'}, '.').stderr]
    return table


def start_browser():
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for flag in ('--headless=new', '--no-sandbox', '--disable-gpu',
                 '--user-data-dir=' + tempfile.mkdtemp(prefix='steamcalc-chromium-'),
                 '--disable-background-networking', '--disable-component-update',
                 '--disable-sync', '--no-first-run', '--window-size=800,720',
                 '--allow-file-access-from-files'):
        options.add_argument(flag)
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    return webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)


class Page(unittest.TestCase):
    driver = None

    @classmethod
    def setUpClass(cls):
        cls.driver = start_browser()
        cls.offered = offered_by_cli()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    # ---- helpers

    def open(self, sep=',', base=None):
        base = base or 'file://' + os.path.abspath(ARGS.site)
        self.driver.get(base + '/index.html?lang=' + LOCALES[sep][0])
        for _ in range(200):
            if self.driver.execute_script('return document.documentElement.dataset.ready'):
                return
            time.sleep(0.02)
        self.fail('the page did not start')

    def el(self, name):
        return self.driver.find_element(By.ID, name)

    def focused(self):
        return self.driver.execute_script('return document.activeElement.id')

    def focus_settles(self):
        """The focused control once the events of the last key have run: a
        closed box hands the focus back from its close event, which the
        browser dispatches after the key's own events."""
        for _ in range(50):
            if self.box() is None and self.focused() != 'msgbox-ok':
                break
            time.sleep(0.02)
        return self.focused()

    def keys(self, *keys):
        webdriver.ActionChains(self.driver).send_keys(*keys).perform()

    def chord(self, modifier, key):
        webdriver.ActionChains(self.driver).key_down(modifier).send_keys(key).key_up(
            modifier).perform()

    def tap(self, name):
        """A finger's tap on the control's middle (touch events, as on a phone)."""
        actions = ActionBuilder(self.driver,
                                mouse=PointerInput(interaction.POINTER_TOUCH, 'finger'))
        actions.pointer_action.move_to(self.el(name)).pointer_down().pointer_up()
        actions.perform()

    def audit(self, what):
        """axe-core's accessibility audit of the page as it is now: no violation."""
        if not self.driver.execute_script('return !!window.axe'):
            with open(ARGS.axe, encoding='utf-8') as f:
                self.driver.execute_script(f.read())
        found = self.driver.execute_async_script(
            'const done = arguments[arguments.length - 1];'
            'axe.run(document).then((r) => done(r.violations.map((v) => '
            '[v.id, v.impact, v.nodes.map((n) => n.target.join(" "))])));')
        self.assertEqual([], found, what)

    def console_errors(self):
        """What the page said on the console since the last call (warnings and errors)."""
        return [e['message'] for e in self.driver.get_log('browser')
                if e['level'] in ('WARNING', 'SEVERE')]

    def outputs(self):
        return {key: self.el(name).get_attribute('value') for key, name in OUTPUTS.items()}

    def box(self):
        """The message box on screen: (title, text, icon style) or None."""
        return self.driver.execute_script('''
            const d = document.getElementById('msgbox');
            if (!d.open) return null;
            return [document.getElementById('msgbox-title').textContent,
                    document.getElementById('msgbox-text').textContent,
                    d.dataset.icon === 'stop' ? 16 : 64];''')

    def close_boxes(self):
        """Closes every box with Enter on its OK button, as a user does; returns them."""
        shown = []
        for _ in range(20):
            b = self.box()
            if b is None:
                break
            self.assertEqual('msgbox-ok', self.focused(), 'OK takes the focus')
            shown.append(b)
            self.keys(Keys.ENTER)
        return shown

    def session(self, medium, given, texts, sep):
        """The same request through the scripted session that steamcalc-cli
        runs, in the page's own WebAssembly module: {calculated, notAccepted,
        outputs, messages}."""
        return self.driver.execute_async_script(RUN_SESSION, sep, medium, given, texts)

    def expect_like_cli(self, medium, given, texts, sep, shown, before_calculate=None):
        """The page shows what steamcalc-cli shows. When a field did not take
        its text, or a field was left out, the command-line tool stops before
        «Расчёт»; the page shows that field's box again on «Расчёт», puts the
        focus there and calculates nothing: then the boxes shown while the
        fields were left (shown[:before_calculate]) are compared, and after
        them comes that one box. Returns the session's run."""
        _, want = cli(medium, given, texts, sep)
        run = self.session(medium, given, texts, sep)
        want_messages = want['messages'] if want else run['messages']
        want_boxes = [[m['title'], m['text'], m['icon']] for m in want_messages]
        if run['calculated']:
            self.assertEqual(want['fields'], self.outputs())
            self.assertEqual(want_boxes, [list(b) for b in shown])
        else:
            self.assertIsNotNone(before_calculate, f'{run["notAccepted"]} holds no value')
            self.assertEqual(want_boxes, [list(b) for b in shown[:before_calculate]])
            self.assertEqual([CHECK_DIGITS], [list(b) for b in shown[before_calculate:]])
            self.assertEqual(FIELDS[run['notAccepted']], self.focused())
        return run

    # ---- tests

    def test_typical_request_typed_with_the_keyboard(self):
        for sep in (',', '.'):
            with self.subTest(sep=sep):
                self.open(sep)
                self.assertEqual('OptVs1', self.focused(), 'the focus starts on the medium')
                self.keys(Keys.TAB)
                self.assertEqual('OptPT', self.focused())
                self.keys(Keys.TAB, '1', Keys.TAB, '200', Keys.TAB)
                self.assertEqual('Cmd1', self.focused(), 'disabled fields are skipped')
                self.keys(Keys.SPACE)
                shown = self.close_boxes()
                self.expect_like_cli('superheated', 'PT', {'P': '1', 'T': '200'}, sep, shown)
                self.assertEqual('2827' + sep + '786', self.el('TxtHout').get_attribute('value'))
                self.assertEqual('visible', self.el('Image1-marker').get_attribute('visibility'))

    def test_arrow_keys_move_within_a_group(self):
        """Arrows select the next offered option of the group, wrapping round,
        and the fields follow the new combination."""
        self.open()
        self.keys(Keys.TAB)
        offered = [g for g in COMBINATIONS if g in self.offered['superheated']]
        at = offered.index('PT')
        for key, step in ((Keys.ARROW_RIGHT, 1), (Keys.ARROW_LEFT, -1), (Keys.ARROW_UP, -1),
                          (Keys.ARROW_DOWN, 1), (Keys.ARROW_DOWN, 1)):
            self.keys(key)
            at = (at + step) % len(offered)
            given = offered[at]
            with self.subTest(given=given):
                self.assertEqual(COMBINATIONS[given], self.focused())
                self.assertTrue(self.el(COMBINATIONS[given]).is_selected())
                for field, name in FIELDS.items():
                    self.assertEqual(field in self.offered['superheated'][given],
                                     self.el(name).is_enabled(), name)

    def calculate_pt(self, p, t):
        self.el('TxtPin').click()
        self.keys(p)
        self.el('TxtTin').click()
        self.keys(t)
        self.el('Cmd1').click()
        self.assertEqual([], self.close_boxes())

    def test_copying_the_results(self):
        """Ctrl+Shift+C copies one line "name, TAB, value, TAB, unit" for each
        given value and each result shown, the values as the fields show them."""
        self.open(',')
        self.calculate_pt('1', '200')
        webdriver.ActionChains(self.driver).key_down(Keys.CONTROL).key_down(Keys.SHIFT).send_keys(
            'c').key_up(Keys.SHIFT).key_up(Keys.CONTROL).perform()
        self.driver.execute_script(
            "const a = document.createElement('textarea'); a.id = 'paste-here';"
            "document.body.append(a); a.focus();")
        webdriver.ActionChains(self.driver).key_down(Keys.CONTROL).send_keys('v').key_up(
            Keys.CONTROL).perform()
        text = self.driver.execute_script(
            "const a = document.getElementById('paste-here'); const t = a.value; a.remove();"
            "return t;")
        shown = ([self.el(n).get_attribute('value') for n in ('TxtPin', 'TxtTin')] +
                 [v for v in self.outputs().values() if v])
        lines = text.splitlines()
        self.assertEqual(len(shown), len(lines), text)
        for line in lines:
            self.assertEqual(3, len(line.split('\t')), line)
        self.assertEqual(sorted(shown), sorted(line.split('\t')[1] for line in lines))
        self.assertEqual('Давление P (задано)\t1\tМПа', lines[0])

    def paste(self):
        """What the clipboard holds, pasted into a text area of the page."""
        self.driver.execute_script(
            "const a = document.createElement('textarea'); a.id = 'paste-here';"
            "document.body.append(a); a.focus();")
        webdriver.ActionChains(self.driver).key_down(Keys.CONTROL).send_keys('v').key_up(
            Keys.CONTROL).perform()
        return self.driver.execute_script(
            "const a = document.getElementById('paste-here'); const t = a.value; a.remove();"
            "return t;")

    def test_stale_results_are_greyed_and_not_copied(self):
        """Without results of the inputs on show the copy leaves the clipboard
        alone; results of changed inputs are greyed, described as the previous
        calculation's, and so is the chart's mark."""
        def copy_by_shortcut():
            # Something else on the clipboard first, copied with the keyboard.
            self.driver.execute_script(
                "const a = document.createElement('textarea'); a.id = 'fill';"
                "a.value = 'untouched'; document.body.append(a); a.focus(); a.select();")
            webdriver.ActionChains(self.driver).key_down(Keys.CONTROL).send_keys('c').key_up(
                Keys.CONTROL).perform()
            self.driver.execute_script("document.getElementById('fill').remove();")
            webdriver.ActionChains(self.driver).key_down(Keys.CONTROL).key_down(
                Keys.SHIFT).send_keys('c').key_up(Keys.SHIFT).key_up(Keys.CONTROL).perform()
            return self.paste()

        self.open('.')
        self.assertEqual('true', self.el('mnuEditCopy').get_attribute('aria-disabled'))
        self.assertEqual('untouched', copy_by_shortcut())
        self.calculate_pt('1', '200')
        self.assertEqual('false', self.el('mnuEditCopy').get_attribute('aria-disabled'))
        self.assertTrue(self.el('TxtHout').is_enabled())
        self.assertNotIn('stale', self.el('Image1-marker').get_attribute('class'))
        self.el('TxtTin').click()
        self.keys(Keys.END, '5')  # 2005: the results are the previous calculation's
        stale = self.el('TxtPout').get_attribute('aria-description')
        self.assertTrue(stale)
        for name in OUTPUTS.values():
            self.assertFalse(self.el(name).is_enabled(), name)
            self.assertEqual(stale, self.el(name).get_attribute('aria-description'), name)
        self.assertEqual('2827.786', self.el('TxtHout').get_attribute('value'))
        self.assertIn('stale', self.el('Image1-marker').get_attribute('class'))
        self.assertTrue(self.el('Image1').get_attribute('title').startswith(stale))
        self.assertEqual('true', self.el('mnuEditCopy').get_attribute('aria-disabled'))
        self.el('TxtTin').click()
        self.keys(Keys.END, Keys.BACKSPACE)  # as it was: current again
        self.assertTrue(self.el('TxtHout').is_enabled())
        self.assertIsNone(self.el('TxtHout').get_attribute('aria-description'))
        self.assertTrue(copy_by_shortcut().startswith('Давление P (задано)\t1\tМПа\n'))

    def test_calculate_with_a_text_the_field_did_not_take(self):
        """«Расчёт» after a field refused its text: the field's box again, the
        focus in the field, nothing calculated; the results stay, greyed."""
        self.open('.')
        self.el('OptVs3').click()
        self.calculate_pt('1', '20')
        before = self.outputs()
        self.el('TxtTin').click()
        self.keys(Keys.CONTROL, 'a', Keys.NULL, '250,5', Keys.TAB)  # on to «Расчёт»
        self.assertEqual([CHECK_DIGITS], self.close_boxes())
        self.assertEqual('Cmd1', self.focused())
        self.keys(Keys.SPACE)
        self.assertEqual([CHECK_DIGITS], self.close_boxes())
        self.assertEqual('TxtTin', self.focused())
        self.assertEqual(before, self.outputs())
        self.assertFalse(self.el('TxtTout').is_enabled())

    def test_comparison_table_against_the_cli_reference(self):
        self.open('.')
        self.calculate_pt('1', '200')
        self.el('mnuCompare').click()
        self.el('mnuCompareIF97').click()
        self.assertTrue(self.el('FormCompare').is_displayed())
        rows = self.driver.execute_script(
            "return [...document.querySelectorAll('#GridCompare tbody tr')].map("
            "(tr) => [...tr.children].map((td) => td.textContent));")
        run = subprocess.run([ARGS.cli, '--json', '--reference', '--medium', 'superheated',
                              '--given', 'PT', '--P=1', '--T=200', '--locale', 'C'],
                             capture_output=True, text=True, check=True)
        doc = json.loads(run.stdout)
        compared = {k: v for k, v in doc['reference'].items()
                    if isinstance(v, dict) and 'if97' in v}
        self.assertEqual(len(compared), len(rows))
        by_shown = {doc['fields'][k]: v for k, v in compared.items()}
        for name, unit, shown, if97, deviation, relative in rows:
            with self.subTest(name=name):
                self.assertIn(shown, by_shown)
                want = by_shown[shown]
                self.assertAlmostEqual(want['if97'], float(if97), delta=abs(want['if97']) * 1e-6)
                self.assertAlmostEqual(want['abs'], float(deviation),
                                       delta=abs(want['abs']) * 1e-2)
        # Never over the calculator: below it in an 800-pixel window, beside it
        # where the page is wide enough.
        where = ('const f = document.getElementById("Form1").getBoundingClientRect();'
                 'const c = document.getElementById("FormCompare").getBoundingClientRect();'
                 'return [c.top >= f.bottom, c.left >= f.right, c.top === f.top];')
        self.assertEqual([True, False, False], self.driver.execute_script(where))
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                                    {'width': 1920, 'height': 1080, 'deviceScaleFactor': 1,
                                     'mobile': False})
        try:
            self.assertEqual([False, True, True], self.driver.execute_script(where))
        finally:
            self.driver.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})
        self.el('CmdClose').click()
        self.assertFalse(self.el('FormCompare').is_displayed())

    def test_served_by_a_static_web_server(self):
        server = subprocess.Popen([sys.executable, '-u', '-m', 'http.server', '0', '--bind',
                                   '127.0.0.1', '--directory', ARGS.site],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        try:
            line = server.stdout.readline()  # "Serving HTTP on 127.0.0.1 port N ..."
            port = line.split(' port ')[1].split()[0]
            self.open('.', f'http://127.0.0.1:{port}')
            self.el('TxtPin').click()
            self.keys('1.5')
            self.el('TxtTin').click()
            self.keys('250')
            self.el('Cmd1').click()
            shown = self.close_boxes()
            self.expect_like_cli('superheated', 'PT', {'P': '1.5', 'T': '250'}, '.', shown)
        finally:
            server.terminate()
            server.wait()

    def test_mode_selection_of_every_medium_and_combination(self):
        self.open()
        for medium, option in MEDIA.items():
            for given, combo in COMBINATIONS.items():
                with self.subTest(medium=medium, given=given):
                    self.el(option).click()
                    self.close_boxes()
                    # A value in every enabled field, to see which ones a choice empties.
                    for field, name in FIELDS.items():
                        if self.el(name).is_enabled():
                            self.el(name).click()
                            self.keys(Keys.CONTROL, 'a', Keys.NULL, IN_RANGE[field])
                            self.close_boxes()
                    self.el('Cmd1').click()
                    self.close_boxes()
                    self.el(combo).click()
                    self.close_boxes()
                    is_offered = given in self.offered[medium]
                    self.assertEqual(is_offered, self.el(combo).is_enabled())
                    self.assertEqual(is_offered, self.el(combo).is_selected())
                    if not is_offered:
                        continue
                    for field, name in FIELDS.items():
                        enabled = field in self.offered[medium][given]
                        self.assertEqual(enabled, self.el(name).is_enabled(), name)
                        if not enabled:
                            self.assertEqual('', self.el(name).get_attribute('value'), name)

    def test_boxes_range_warning_refusal_and_not_a_number(self):
        cases = [  # medium, given, texts, the field the box comes from
            ('superheated', 'PT', {'P': '50', 'T': '600'}, 'TxtPin'),  # range warning
            ('superheated', 'PT', {'P': '1', 'T': '100'}, None),  # refused: water at 1 MPa
            ('water', 'PT', {'P': 'abc', 'T': '20'}, 'TxtPin'),  # not a number
            ('saturated', 'PX', {'P': '1', 'X': '1,5'}, 'TxtXin'),
        ]
        for medium, given, texts, box_from in cases:
            with self.subTest(medium=medium, given=given, texts=texts):
                self.open(',')
                self.el(MEDIA[medium]).click()
                self.el(COMBINATIONS[given]).click()
                # Each value typed into its field; the mouse moves on to the
                # next field, so that no untouched field takes and loses the
                # focus, and the last field is left by a click beside the
                # controls. Then the button is pressed.
                shown = []
                for field, text in texts.items():
                    self.el(FIELDS[field]).click()
                    shown += self.close_boxes()
                    self.keys(text)
                self.el('Label18').click()
                shown += self.close_boxes()
                before_calculate = len(shown)
                self.el('Cmd1').click()
                shown += self.close_boxes()
                self.assertTrue(shown, 'a box was shown')
                run = self.expect_like_cli(medium, given, texts, ',', shown, before_calculate)
                # Only the text that is no number keeps the session from
                # pressing «Расчёт»; warnings and refusals do not.
                self.assertEqual(texts.get('P') == 'abc', not run['calculated'])
                if not run['calculated']:
                    self.assertEqual(box_from, FIELDS[run['notAccepted']])

    def test_focus_comes_back_after_a_box(self):
        self.open(',')
        self.el('TxtPin').click()
        self.keys('50', Keys.TAB)
        self.assertIsNotNone(self.box())
        self.assertEqual('msgbox-ok', self.focused())
        self.keys(Keys.ENTER)
        self.assertIsNone(self.box())
        self.assertEqual('TxtTin', self.focus_settles())

    def test_about_box_by_menu_keys_and_mouse(self):
        self.open()
        webdriver.ActionChains(self.driver).key_down(Keys.ALT).send_keys('с').key_up(
            Keys.ALT).perform()  # "&Справка"
        self.assertEqual('mnuHelpAbout', self.focused())
        self.keys('о')  # "&О программе"
        by_keys = self.box()
        self.assertIsNotNone(by_keys)
        self.assertEqual('Сведения о программе', by_keys[0])
        self.assertEqual(64, by_keys[2])
        self.assertIn('Версия', by_keys[1])
        self.keys(Keys.ESCAPE)
        self.assertIsNone(self.box())
        self.assertEqual('OptVs1', self.focus_settles(), 'the focus is back where it was')
        self.el('mnuHelp').click()
        self.el('mnuHelpAbout').click()
        self.assertEqual(by_keys, self.box())

    def test_controls_carry_names_captions_and_geometry(self):
        self.open()
        rect = self.driver.execute_script('''
            const c = document.getElementById('client').getBoundingClientRect();
            const r = (id) => { const b = document.getElementById(id).getBoundingClientRect();
                                return [b.left - c.left, b.top - c.top, b.width, b.height]; };
            return {client: [c.width, c.height], Cmd1: r('Cmd1'), TxtPin: r('TxtPin'),
                    TxtSout: r('TxtSout'), Image1: r('Image1')};''')
        self.assertEqual([621, 461], rect['client'])
        self.assertEqual([528, 168, 65, 25], rect['Cmd1'])
        # Inside Frame2 (272, 144) at 168, 24; inside Frame4 (8+8, 272+16) at 176, 88.
        self.assertEqual([272 + 168, 144 + 24, 49, 19], rect['TxtPin'])
        self.assertEqual([8 + 8 + 176, 272 + 16 + 88, 57, 19], rect['TxtSout'])
        self.assertEqual([8, 16, 256, 249], rect['Image1'])
        self.assertEqual('0.000611<P<30 МПа', self.el('TxtPin').get_attribute('title'))
        self.assertEqual('Расчёт', self.el('Cmd1').text)
        self.assertEqual('TxtPin', self.el('Label1').get_attribute('for'))
        self.assertTrue(self.el('TxtHout').get_attribute('aria-label'))

    def test_escape_closes_the_topmost_then_starts_afresh(self):
        """Esc closes the box, then the comparison window, and only then
        starts the window afresh; «Выход» and Файл → Выход start it afresh
        too. Nothing closes the tab, not even one opened with a single history
        entry, and the console stays quiet."""
        self.driver.switch_to.new_window('tab')  # one history entry: a script could close it
        try:
            self.open()
            self.console_errors()
            self.calculate_pt('1', '200')
            self.chord(Keys.CONTROL, 'i')
            self.assertTrue(self.el('FormCompare').is_displayed())
            self.assertEqual('CmdClose', self.focused(), 'the opened window has the keyboard')
            self.el('TxtPin').click()
            self.chord(Keys.CONTROL, 'a')
            self.keys('50', Keys.TAB)  # out of range: a box
            self.assertIsNotNone(self.box())
            self.keys(Keys.ESCAPE)
            self.assertIsNone(self.box(), 'the box closes first')
            self.assertTrue(self.el('FormCompare').is_displayed())
            self.assertEqual('50', self.el('TxtPin').get_attribute('value'))
            self.keys(Keys.ESCAPE)
            self.assertFalse(self.el('FormCompare').is_displayed(), 'then the comparison')
            self.assertEqual('50', self.el('TxtPin').get_attribute('value'))
            self.keys(Keys.ESCAPE)
            self.assertEqual('', self.el('TxtPin').get_attribute('value'), 'then afresh')
            self.assertEqual('', self.el('TxtHout').get_attribute('value'))
            self.assertTrue(self.el('OptVs1').is_selected())
            self.assertEqual('OptVs1', self.focused())
            for how in ('CmdExit', 'mnuFileExit'):
                with self.subTest(how=how):
                    self.el('OptVs2').click()
                    self.chord(Keys.CONTROL, 'i')
                    if how == 'mnuFileExit':
                        self.el('mnuFile').click()
                    self.el(how).click()
                    self.assertTrue(self.el('OptVs1').is_selected())
                    self.assertFalse(self.el('FormCompare').is_displayed(), 'as at start-up')
            self.assertEqual(2, len(self.driver.window_handles), 'the tab is still there')
            self.assertTrue(self.driver.execute_script(
                'return document.documentElement.dataset.ready'))
            self.assertEqual([], self.console_errors())
        finally:
            if len(self.driver.window_handles) > 1:
                self.driver.close()
            self.driver.switch_to.window(self.driver.window_handles[0])

    def test_menus_fit_their_items_and_access_keys_follow_the_physical_key(self):
        """A popup is as wide as its items, one line each; Alt and the key under
        the underlined letter open a menu and choose an item whatever layout
        is active (here a Latin one: the keys of «р» and «С»)."""
        self.open()
        for menu, item in (('mnuEdit', 'mnuEditCopy'), ('mnuCompare', 'mnuCompareIF97')):
            with self.subTest(item=item):
                self.el(menu).click()
                fit = self.driver.execute_script('''
                    const item = document.getElementById(arguments[0]);
                    const popup = item.parentElement.getBoundingClientRect();
                    const r = item.getBoundingClientRect();
                    const shortcut = item.querySelector('.shortcut').getBoundingClientRect();
                    return {height: r.height, inside: shortcut.right <= r.right &&
                            r.right <= popup.right && shortcut.top >= r.top &&
                            shortcut.bottom <= r.bottom,
                            oneLine: item.scrollWidth <= item.clientWidth};''', item)
                self.assertEqual({'height': 19, 'inside': True, 'oneLine': True}, fit)
                self.keys(Keys.ESCAPE)
        webdriver.ActionChains(self.driver).key_down(Keys.ALT).send_keys('h').key_up(
            Keys.ALT).perform()  # the key of «р» in «С&равнение»
        self.assertEqual('mnuCompareIF97', self.focused())
        self.keys('c')  # the key of «С» in «&С IAPWS-IF97…»
        self.assertTrue(self.el('FormCompare').is_displayed())

    def test_names_landmarks_and_tab_order(self):
        """The page's controls stand in its Tab order (no positive tabindex);
        the combinations are named by what they show and described by the
        longer text; the client area has a name; the favicon is the icon."""
        self.open()
        self.assertEqual([], self.driver.execute_script(
            "return [...document.querySelectorAll('[tabindex]')].filter((e) => e.tabIndex > 0)"
            ".map((e) => e.id)"))
        self.assertEqual('P,T', self.el('OptPT').accessible_name)
        self.assertEqual('Заданы давление и температура', self.driver.execute_script(
            "return document.getElementById(document.getElementById('OptPT')"
            ".getAttribute('aria-describedby')).textContent"))
        self.assertEqual('Параметры пара и воды', self.el('client').accessible_name)
        # The favicon is the program's icon: a 32-pixel picture, no request that fails.
        icon = self.driver.execute_async_script(
            'const done = arguments[0]; const i = new Image();'
            'i.onload = () => done([i.naturalWidth, i.naturalHeight]); i.onerror = () => done(null);'
            'i.src = document.querySelector(\'link[rel="icon"]\').href;')
        self.assertEqual([32, 32], icon)
        self.assertEqual(1, len(self.driver.find_elements(By.CSS_SELECTOR, 'main h1')))
        order = self.driver.execute_script(
            "return [...document.querySelectorAll('#client input, #client button')]"
            ".map((e) => e.id)")
        self.assertEqual(['OptVs1', 'OptVs2', 'OptVs3', 'OptPT', 'OptPh', 'OptTh', 'OptP', 'OptT',
                          'OptPX', 'OptTX', 'TxtPin', 'TxtTin', 'TxtHin', 'TxtXin', 'Cmd1',
                          'CmdExit', 'TxtPout', 'TxtTout', 'TxtHout', 'TxtSout', 'TxtVout',
                          'TxtH1out', 'TxtS1out', 'TxtV1out', 'TxtRout', 'TxtH2out', 'TxtS2out',
                          'TxtV2out', 'TxtXout'], order)
        # Tab walks on to the results after «Выход».
        self.driver.execute_script("document.getElementById('CmdExit').focus()")
        self.keys(Keys.TAB)
        self.assertEqual('TxtPout', self.focused())

    def test_accessibility_audit(self):
        self.open('.')
        self.audit('the window at start')
        self.calculate_pt('0.000611', '800')  # beyond the chart's s axis
        self.assertEqual('visible', self.el('Image1-arrow').get_attribute('visibility'))
        self.assertIn('вне диаграммы', self.el('Image1').get_attribute('title'))
        self.chord(Keys.CONTROL, 'i')
        self.audit('with the comparison window')
        self.el('TxtPin').click()
        self.chord(Keys.CONTROL, 'a')
        self.keys('50', Keys.TAB)
        self.assertEqual(['Параметры пара и воды', 'Давление должно быть: 0.000611 <= P <= 30 МПа',
                          64], self.box())
        self.audit('with a box')
        self.close_boxes()

    def test_phone_layout_by_touch(self):
        """At 360 x 640 with touch: one column in the Tab order, nothing wider
        than the screen, targets large enough to touch; the typical request by
        taps, a box and the comparison window readable; no audit finding."""
        d = self.driver
        d.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                          {'width': 360, 'height': 640, 'deviceScaleFactor': 2, 'mobile': True})
        d.execute_cdp_cmd('Emulation.setTouchEmulationEnabled',
                          {'enabled': True, 'maxTouchPoints': 5})
        try:
            self.open(',')
            layout = d.execute_script('''
                const ids = ['Frame1', 'Frame6', 'Frame2', 'Cmd1', 'CmdExit', 'Frame3', 'Image1'];
                const r = (id) => document.getElementById(id).getBoundingClientRect();
                const small = [...document.querySelectorAll(
                    '#client input, #client button, #menubar > .menu > button')].filter((e) => {
                  const b = (e.type === 'radio' ? e.parentElement : e).getBoundingClientRect();
                  return b.height < 44;
                }).map((e) => e.id);
                return {tops: ids.map((id) => r(id).top),
                        right: Math.max(...ids.map((id) => r(id).right)),
                        scroll: document.documentElement.scrollWidth, width: innerWidth, small};''')
            self.assertEqual(sorted(layout['tops']), layout['tops'], 'one column in Tab order')
            self.assertLessEqual(layout['right'], 360)
            self.assertEqual(layout['width'], layout['scroll'], 'no horizontal scrolling')
            self.assertEqual([], layout['small'], 'targets smaller than 44 px')
            self.tap('TxtPin')
            self.assertEqual('TxtPin', self.focused())
            self.keys('1')
            self.tap('TxtTin')
            self.keys('200')
            self.tap('Cmd1')
            shown = self.close_boxes()
            self.expect_like_cli('superheated', 'PT', {'P': '1', 'T': '200'}, ',', shown)
            os.makedirs(ARGS.artifacts, exist_ok=True)
            d.save_screenshot(os.path.join(ARGS.artifacts, 'phone.png'))
            self.audit('the phone layout')

            self.tap('mnuHelp')
            self.tap('mnuHelpAbout')
            fits = d.execute_script('''
                const b = document.getElementById('msgbox').getBoundingClientRect();
                const t = document.getElementById('msgbox-text');
                return b.left >= 0 && b.right <= innerWidth && t.scrollWidth <= t.clientWidth;''')
            self.assertTrue(fits, 'the about box fits the screen, its lines wrapped')
            self.audit('the phone layout with a box')
            self.tap('msgbox-ok')
            self.assertIsNone(self.box())

            self.tap('mnuCompare')
            self.tap('mnuCompareIF97')
            table = d.execute_script('''
                const w = document.getElementById('FormCompare').getBoundingClientRect();
                const s = document.querySelector('#FormCompare .grid-scroll');
                return {left: w.left, right: w.right, below: w.top >=
                          document.getElementById('Form1').getBoundingClientRect().bottom,
                        scrolls: s.scrollWidth > s.clientWidth,
                        page: document.documentElement.scrollWidth};''')
            self.assertEqual({'left': 0, 'right': 360, 'below': True, 'scrolls': True,
                              'page': 360}, table)
            d.save_screenshot(os.path.join(ARGS.artifacts, 'phone-comparison.png'))
            self.audit('the phone layout with the comparison window')
        finally:
            d.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': False})
            d.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})

    def test_wet_steam_screenshot(self):
        self.open(',')
        self.el('OptVs2').click()
        self.el('OptPX').click()
        self.el('TxtPin').click()
        self.keys('1', Keys.TAB, '0,5', Keys.TAB)
        self.keys(Keys.SPACE)
        shown = self.close_boxes()
        self.expect_like_cli('saturated', 'PX', {'P': '1', 'X': '0,5'}, ',', shown)
        os.makedirs(ARGS.artifacts, exist_ok=True)
        self.driver.save_screenshot(os.path.join(ARGS.artifacts, 'wet-steam.png'))

    def test_random_requests_against_the_cli(self):
        """Random requests entered in the page as a user enters them (click the
        medium and combination, type each value, leave the field, press the
        button, close each box), against steamcalc-cli --json."""
        rng = random.Random(ARGS.seed)
        failures = []
        not_calculated = 0
        for sep in (',', '.'):
            self.open(sep)
            for n in range(ARGS.random // 2):
                medium = rng.choice(list(MEDIA))
                given = rng.choice(list(self.offered[medium]))
                texts = {f: random_text(rng, f, sep) for f in self.offered[medium][given]
                         if rng.random() < 0.92}
                # A fresh window. (A click would first leave the field that
                # the last «Расчёт» sent the focus to, and show its box.)
                self.driver.execute_script("document.getElementById('CmdExit').click()")
                got = self.driver.execute_async_script(ENTER_REQUEST, MEDIA[medium],
                                                       COMBINATIONS[given],
                                                       [[FIELDS[f], t] for f, t in texts.items()],
                                                       arguments_done())
                _, want = cli(medium, given, texts, sep)
                run = self.session(medium, given, texts, sep)
                want_boxes = [[m['title'], m['text'], m['icon']]
                              for m in (want or run)['messages']]
                if run['calculated']:
                    same = got['outputs'] == want['fields'] and got['boxes'] == want_boxes
                else:
                    # A field holds no value of its text: the command-line
                    # tool stops after leaving the fields, the page shows the
                    # field's box again on «Расчёт» and calculates nothing.
                    not_calculated += 1
                    same = (got['boxes'][:got['beforeCalculate']] == want_boxes and
                            got['boxes'][got['beforeCalculate']:] == [CHECK_DIGITS] and
                            all(v == '' for v in got['outputs'].values()) and
                            got['focus'] == FIELDS[run['notAccepted']])
                if not same:
                    failures.append((medium, given, texts, sep, got, want))
        self.assertEqual([], failures[:5], f'{len(failures)} requests differ')
        print(f'{ARGS.random} random requests, {not_calculated} with a field that holds no '
              'value of its text', file=sys.stderr)


def arguments_done():
    return {key: name for key, name in OUTPUTS.items()}


# Runs in the page: the clicks, typing and leaving of fields of one request,
# each box closed with its OK button; returns the outputs and the boxes.
ENTER_REQUEST = '''
const [medium, combo, typed, outputs, done] = arguments;
const wait = () => new Promise((r) => setTimeout(r, 0));
const dialog = document.getElementById('msgbox');
const boxes = [];
async function closeBoxes() {
  for (let i = 0; i < 50; ++i) {
    await wait();
    if (!dialog.open) return;
    boxes.push([document.getElementById('msgbox-title').textContent,
                document.getElementById('msgbox-text').textContent,
                dialog.dataset.icon === 'stop' ? 16 : 64]);
    // Until the page has handled the close (the next box, or the focus going
    // where the page sends it).
    await new Promise((closed) => {
      dialog.addEventListener('close', () => setTimeout(closed, 0), {once: true});
      document.getElementById('msgbox-ok').click();
    });
  }
}
(async () => {
  document.getElementById(medium).click();
  await closeBoxes();
  document.getElementById(combo).click();
  await closeBoxes();
  for (const [id, text] of typed) {
    const e = document.getElementById(id);
    e.focus();
    e.value = text;
    e.dispatchEvent(new Event('input', {bubbles: true}));
    document.getElementById('Cmd1').focus();  // leaving the field
    await closeBoxes();
  }
  const beforeCalculate = boxes.length;
  document.getElementById('Cmd1').click();
  await closeBoxes();
  const result = {};
  for (const [key, id] of Object.entries(outputs)) result[key] = document.getElementById(id).value;
  done({outputs: result, boxes, beforeCalculate, focus: document.activeElement.id});
})();
'''

# Runs in the page: one request through the scripted session of a second
# instance of the page's WebAssembly module (the page's window is untouched).
RUN_SESSION = '''
const [sep, medium, given, texts, done] = arguments;
if (!window.steamcalcSession) window.steamcalcSession = createSteamcalc();
window.steamcalcSession.then((m) => done(m.runSession(sep, medium, given, texts)));
'''

SPAN = {'P': (-1, 35), 'T': (-20, 900), 'h': (-200, 4600), 'X': (-0.3, 1.3)}
RANGE = {'P': (0.001, 30), 'T': (0.01, 800), 'h': (0, 4000), 'X': (0, 1)}


def random_text(rng, field, sep):
    other = '.' if sep == ',' else ','
    kind = rng.randrange(100)
    if kind < 50:
        v = rng.uniform(*RANGE[field])
    elif kind < 75:
        v = rng.uniform(*SPAN[field])
    elif kind < 85:
        v = rng.choice([0, 0.000611, 0.01, 22.129, 374.14, 30, 800, 4000, 1, 100, 0.5])
    elif kind < 92:
        return rng.choice(['abc', '-', sep, '1e', '1e39', '1e-50', '5' + other + '5',
                           '12345678901234567890', '2' + sep + '5E+1', '-0'])
    else:
        return f'{rng.uniform(*RANGE[field]):.{rng.randrange(4)}f}'.replace('.', other)
    return f'{v:.{rng.randrange(8)}f}'.replace('.', sep)


def figures():
    """Site size, first paint, window shown and one calculation, recorded."""
    size = sum(os.path.getsize(os.path.join(ARGS.site, f)) for f in os.listdir(ARGS.site))
    driver = start_browser()
    try:
        paints, readies, calcs = [], [], []
        for _ in range(5):
            driver.get('file://' + os.path.abspath(ARGS.site) + '/index.html?lang=ru-RU')
            for _ in range(200):
                if driver.execute_script('return document.documentElement.dataset.ready'):
                    break
                time.sleep(0.02)
            paints.append(driver.execute_script(
                "const p = performance.getEntriesByName('first-contentful-paint')[0];"
                "return p ? p.startTime : null;"))
            readies.append(driver.execute_script(
                "return ['steamcalc-module-ready', 'steamcalc-window-ready'].map("
                "(n) => performance.getEntriesByName(n)[0].startTime)"))
            calcs.append(driver.execute_script('''
                const set = (id, t) => { const e = document.getElementById(id); e.focus();
                  e.value = t; e.dispatchEvent(new Event('input')); };
                set('TxtPin', '1'); set('TxtTin', '200');
                document.getElementById('Cmd1').focus();
                const t0 = performance.now();
                for (let i = 0; i < 100; ++i) document.getElementById('Cmd1').click();
                return (performance.now() - t0) / 100;'''))
    finally:
        driver.quit()
    median = lambda xs: sorted(xs)[len(xs) // 2]
    text = (f'site: {size} bytes\n'
            f'first contentful paint: {median(paints):.0f} ms (median of 5 loads)\n'
            f'engine loaded: {median([r[0] for r in readies]):.0f} ms, '
            f'window drawn: {median([r[1] for r in readies]):.0f} ms\n'
            f'calculation (click on Cmd1 to redrawn fields): {median(calcs):.2f} ms\n')
    os.makedirs(ARGS.artifacts, exist_ok=True)
    with open(os.path.join(ARGS.artifacts, 'figures.txt'), 'w', encoding='utf-8') as f:
        f.write(text)
    print(text, end='')


def main():
    global ARGS
    p = argparse.ArgumentParser()
    p.add_argument('--site', required=True)
    p.add_argument('--cli', required=True)
    p.add_argument('--artifacts', required=True)
    p.add_argument('--axe', required=True)
    p.add_argument('--random', type=int, default=500)
    p.add_argument('--seed', type=int, default=1)
    ARGS, rest = p.parse_known_args()
    result = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2).result
    if result.wasSuccessful():
        figures()
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == '__main__':
    main()
