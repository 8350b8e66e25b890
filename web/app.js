// The calculator window in the page. Builds every control from the window's
// layout data, forwards the user's events to the window model compiled to
// WebAssembly, and redraws from the model's state after each of them. Message
// boxes are in-page modal dialogs shown one after the other. Nothing about the
// calculation or the window's rules is decided here.
'use strict';

(function () {
  const SVG = 'http://www.w3.org/2000/svg';

  // Desktop system colours by their classic index, as CSS system colours that
  // play the same part (the Qt view maps them to its palette alike).
  const SYSTEM_COLORS = {4: 'ButtonFace', 5: 'Field', 9: 'HighlightText', 10: 'ButtonFace',
    11: 'ButtonFace'};

  // The Russian letter on each physical key of the standard Russian layout:
  // access keys are matched by the key pressed (e.code), so that Alt and the
  // key under the underlined letter work whatever layout is active, as in the
  // desktop window.
  const RUSSIAN_KEYS = {KeyF: 'а', KeyComma: 'б', KeyD: 'в', KeyU: 'г', KeyL: 'д', KeyT: 'е',
    KeyColon: 'ж', KeyP: 'з', KeyB: 'и', KeyQ: 'й', KeyR: 'к', KeyK: 'л', KeyV: 'м',
    KeyY: 'н', KeyJ: 'о', KeyG: 'п', KeyH: 'р', KeyC: 'с', KeyN: 'т', KeyE: 'у', KeyA: 'ф',
    BracketLeft: 'х', KeyW: 'ц', KeyX: 'ч', KeyI: 'ш', KeyO: 'щ', BracketRight: 'ъ',
    KeyS: 'ы', KeyM: 'ь', Quote: 'э', Period: 'ю', KeyZ: 'я', Semicolon: 'ж'};

  // The decimal separator of the browser's language (?lang=xx overrides it):
  // ',' or '.', as the desktop takes it from the user's locale.
  function decimalSeparator() {
    const lang = new URLSearchParams(location.search).get('lang') || navigator.language;
    let parts;
    try {
      parts = new Intl.NumberFormat(lang).formatToParts(1.5);
    } catch (e) {
      parts = new Intl.NumberFormat().formatToParts(1.5);
    }
    const d = parts.find((p) => p.type === 'decimal');
    return d && d.value === ',' ? ',' : '.';
  }

  function el(tag, props, ...children) {
    const e = document.createElement(tag);
    Object.assign(e, props || {});
    for (const c of children) e.append(c);
    return e;
  }

  function svg(tag, attrs) {
    const e = document.createElementNS(SVG, tag);
    for (const [k, v] of Object.entries(attrs || {})) e.setAttribute(k, v);
    return e;
  }

  function cssFont(f) {
    const families = f.families.map((n) => `"${n}"`).concat(f.generic).join(', ');
    return `${f.italic ? 'italic ' : ''}${f.bold ? 'bold ' : ''}${f.points}pt ${families}`;
  }

  // A caption with its access key underlined.
  function captionNodes(text, key) {
    const i = key ? text.indexOf(key) : -1;
    if (i < 0) return [text];
    return [text.slice(0, i), el('u', {}, key), text.slice(i + key.length)];
  }

  function pointsAttr(list) {
    return list.map((p) => `${p.x},${p.y}`).join(' ');
  }

  // The h-s chart as SVG from the chart data, with the state marker.
  function chartPicture(ch, label) {
    const root = svg('svg', {width: ch.width, height: ch.height,
      viewBox: `0 0 ${ch.width} ${ch.height}`, role: 'img', 'aria-label': label});
    root.append(svg('rect', {width: ch.width, height: ch.height, fill: ch.background}));
    const clip = svg('clipPath', {id: 'chart-plot'});
    clip.append(svg('rect', {x: ch.plot.x, y: ch.plot.y, width: ch.plot.width,
      height: ch.plot.height}));
    root.append(clip);
    const plot = svg('g', {'clip-path': 'url(#chart-plot)'});
    for (const r of ch.regions) {
      plot.append(svg('polygon', {points: pointsAttr(r.outline), fill: r.fill}));
    }
    for (const c of ch.curves) {
      for (const run of c.runs) {
        plot.append(svg('polyline', {points: pointsAttr(run), fill: 'none', stroke: c.color,
          'stroke-width': c.width}));
      }
    }
    root.append(plot);
    const axisFont = `${ch.axisFont.italic ? 'italic ' : ''}${ch.axisFont.pixelSize}px ` +
      ch.axisFont.families.map((n) => `"${n}"`).concat('serif').join(', ');
    for (const a of ch.axes) {
      root.append(svg('line', {x1: a.from.x, y1: a.from.y, x2: a.to.x, y2: a.to.y,
        stroke: ch.axisColor}));
      root.append(svg('polygon', {points: pointsAttr(a.arrow), fill: ch.axisColor}));
      const t = svg('text', {x: a.letterBox.x + a.letterBox.width / 2,
        y: a.letterBox.y + a.letterBox.height / 2, 'text-anchor': 'middle',
        'dominant-baseline': 'central', fill: ch.axisColor, style: `font: ${axisFont}`});
      t.textContent = a.letter;
      root.append(t);
    }
    // The caption box is sized to its text once the picture is in the page.
    const captionGroup = svg('g', {});
    root.append(captionGroup);
    const tie = svg('line', {class: 'marker', visibility: 'hidden', id: 'Image1-tie'});
    const marker = svg('circle', {r: 3.5, class: 'marker', visibility: 'hidden',
      id: 'Image1-marker'});
    // A state beyond the axes: an arrow at the edge, pointing to it.
    const arrow = svg('polygon', {class: 'marker-arrow', visibility: 'hidden',
      id: 'Image1-arrow'});
    root.append(tie, marker, arrow);
    return {root, marker, tie, arrow, placeCaption() {
      const f = ch.captionFont;
      const font = `${f.italic ? 'italic ' : ''}${f.pixelSize}px ` +
        f.families.map((n) => `"${n}"`).concat('sans-serif').join(', ');
      const text = svg('text', {style: `font: ${font}`, fill: '#000'});
      const lines = ch.caption.split('\n');
      lines.forEach((line, i) => {
        const span = svg('tspan', {x: 0, dy: i === 0 ? 0 : f.pixelSize + 1});
        span.textContent = line;
        text.append(span);
      });
      captionGroup.append(text);
      const box = text.getBBox();
      const w = box.width + 2 * ch.captionPadX, h = box.height + 2 * ch.captionPadY;
      const x = ch.captionCorner.x - w, y = ch.captionCorner.y - h;
      captionGroup.insertBefore(svg('rect', {x, y, width: w, height: h, fill: ch.captionFill,
        stroke: '#000', 'stroke-width': 1}), text);
      text.setAttribute('transform',
        `translate(${x + ch.captionPadX - box.x},${y + ch.captionPadY - box.y})`);
    }};
  }

  // The program's icon as the page's favicon, an SVG made from the icon's
  // shapes (32 pixels, the size the window's title bar uses).
  function favicon(module) {
    const size = 32;
    const root = svg('svg', {xmlns: SVG, width: size, height: size,
      viewBox: `0 0 ${size} ${size}`, 'shape-rendering': 'crispEdges'});
    for (const s of module.appIcon(size)) {
      const paint = {fill: s.fill || 'none', stroke: s.pen || 'none', 'stroke-width': s.penWidth};
      if (s.kind === 'rect') {
        root.append(svg('rect', {x: s.points[0].x, y: s.points[0].y, width: s.points[1].x,
          height: s.points[1].y, ...paint}));
      } else {
        root.append(svg(s.kind, {points: pointsAttr(s.points), ...paint}));
      }
    }
    const link = document.querySelector('link[rel="icon"]');
    link.type = 'image/svg+xml';
    link.href = 'data:image/svg+xml,' + encodeURIComponent(root.outerHTML);
  }

  function start(module) {
    performance.mark('steamcalc-module-ready');
    const sep = decimalSeparator();
    const L = module.windowLayout();
    let model = new module.WebWindow(sep);
    model.load();
    const staleDescription = module.WebWindow.staleDescription();
    favicon(module);

    const form = document.getElementById('Form1');
    const client = document.getElementById('client');
    const menubar = document.getElementById('menubar');
    const dialog = document.getElementById('msgbox');
    const okButton = document.getElementById('msgbox-ok');
    document.title = L.window.caption;
    document.getElementById('Form1-caption').textContent = L.window.caption;
    client.style.width = L.window.clientWidth + 'px';
    client.style.height = L.window.clientHeight + 'px';
    client.style.background = SYSTEM_COLORS[L.window.background];
    form.style.font = cssFont(L.fonts.window);
    dialog.style.font = cssFont(L.fonts.window);

    const containers = {};
    const controls = {};  // name -> the element that has the control's id
    const boxes = {};     // name -> the element placed in its parent
    const optionLabels = {};
    let chart = null, pictureTip = '', pictureLabel = '';

    // ---- Controls, each placed in its frame (or the client area).
    for (const c of L.controls) {
      const parent = c.parent ? containers[c.parent] : client;
      const g = c.geometry;
      let box, target;
      switch (c.kind) {
        case 'frame':
          box = el('div', {className: 'ctl frame', id: c.name, role: 'group'},
            el('div', {className: 'frame-border'}),
            el('span', {className: 'frame-caption', id: c.name + '-caption'}, c.caption));
          box.setAttribute('aria-labelledby', c.name + '-caption');
          containers[c.name] = box;
          target = box;
          break;
        case 'picture': {
          pictureTip = c.toolTip;
          pictureLabel = c.accessibleName || c.toolTip;
          const ch = module.chart();
          chart = chartPicture(ch, c.accessibleName || c.toolTip);
          box = el('div', {className: 'ctl picture', id: c.name, title: c.toolTip});
          box.append(chart.root);
          target = box;
          break;
        }
        case 'option': {
          // Named by what it shows; a longer text, where there is one, describes it.
          target = el('input', {type: 'radio', id: c.name, name: c.parent});
          box = el('label', {className: 'ctl option'}, target, el('span', {}, c.caption));
          if (c.accessibleDescription) {
            const said = el('span', {id: c.name + '-description', hidden: true},
              c.accessibleDescription);
            box.append(said);
            target.setAttribute('aria-describedby', said.id);
          }
          optionLabels[c.name] = box;
          target.addEventListener('click', () => act(() => model.clickOption(c.name)));
          target.addEventListener('keydown', (e) => arrowKey(e, c.name));
          break;
        }
        case 'input':
          target = box = el('input', {type: 'text', id: c.name, className: 'ctl field',
            title: c.toolTip, autocomplete: 'off', spellcheck: false});
          target.addEventListener('input', () => {
            model.setInputText(c.name, target.value);
            render();  // results of other inputs are drawn stale at once
          });
          target.addEventListener('blur', (e) => leaveField(e, c.name));
          break;
        case 'output':
          target = box = el('input', {type: 'text', id: c.name, className: 'ctl field output',
            readOnly: true});
          break;
        case 'button':
          target = box = el('button', {type: 'button', id: c.name, className: 'ctl push'},
            c.caption);
          break;
        case 'label':
          box = target = el(c.buddy ? 'label' : 'div', {className: 'ctl label', id: c.name},
            c.caption);
          if (c.buddy) box.htmlFor = c.buddy;
          box.style.textAlign = c.align;
          break;
      }
      if (c.accessibleName) target.setAttribute('aria-label', c.accessibleName);
      if (c.toolTip && c.kind !== 'picture') box.title = c.toolTip;
      Object.assign(box.style, {left: g.x + 'px', top: g.y + 'px', width: g.width + 'px',
        height: g.height + 'px'});
      if (c.font !== 'window') box.style.font = cssFont(L.fonts[c.font]);
      if (c.textColor) box.style.color = c.textColor;
      if (c.background !== null) box.style.background = SYSTEM_COLORS[c.background];
      controls[c.name] = target;
      boxes[c.name] = box;
    }

    // ---- Focus order: the elements stand in the page in the layout's Tab
    // order (the browser's own Tab path, and the order of the one-column
    // layout), wherever the wide layout draws them. A frame goes where its
    // first control goes, a label with the field it names; the picture and
    // the bottom labels, which take no focus, come last.
    const tabPlace = {};
    L.tabOrder.forEach((name, i) => { tabPlace[name] = i; });
    const placeOf = (c) => {
      if (c.name in tabPlace) return tabPlace[c.name];
      if (c.buddy && c.buddy in tabPlace) return tabPlace[c.buddy];
      const inside = L.controls.filter((d) => d.parent === c.name).map(placeOf);
      return inside.length ? Math.min(...inside) : Infinity;
    };
    const placed = L.controls.map((c, i) => ({c, i, at: placeOf(c)}))
      .sort((a, b) => a.at - b.at || a.i - b.i);
    for (const {c} of placed) (c.parent ? containers[c.parent] : client).append(boxes[c.name]);
    for (const e of Object.values(controls)) {
      if (e.tagName === 'INPUT' && e.type === 'radio') e.tabIndex = -1;
    }

    // ---- Menus.
    const menuButtons = [];
    let openMenu = null, focusBeforeMenu = null;
    const commands = {exit: exitProgram, about: () => act(() => model.showAbout()),
      copy: copyResults, compare: showComparison};
    const shortcuts = [];
    const commandButtons = {};
    for (const m of L.menus) {
      const button = el('button', {type: 'button', id: m.name, tabIndex: -1},
        ...captionNodes(m.text, m.accessKey));
      button.setAttribute('role', 'menuitem');
      button.setAttribute('aria-haspopup', 'menu');
      button.setAttribute('aria-expanded', 'false');
      button.setAttribute('aria-keyshortcuts', 'Alt+' + m.accessKey);
      const popup = el('div', {className: 'menu-popup', hidden: true});
      popup.setAttribute('role', 'menu');
      const items = m.items.map((it) => {
        const b = el('button', {type: 'button', id: it.name, tabIndex: -1},
          el('span', {}, ...captionNodes(it.text, it.accessKey)));
        b.setAttribute('role', 'menuitem');
        if (it.shortcut) {
          b.append(el('span', {className: 'shortcut'}, it.shortcut));
          b.setAttribute('aria-keyshortcuts', it.shortcut.replace(/\+/g, '+'));
          shortcuts.push({keys: it.shortcut.toLowerCase().split('+'), command: it.command});
        }
        b.addEventListener('click', () => { closeMenu(); commands[it.command](); });
        commandButtons[it.command] = b;
        popup.append(b);
        return {button: b, key: it.accessKey.toLowerCase(), command: it.command};
      });
      // The menus do not take the focus from the window's controls by a click.
      button.addEventListener('mousedown', (e) => e.preventDefault());
      button.addEventListener('click', () => (openMenu && openMenu.button === button ?
        closeMenu() : showMenu(entry)));
      const entry = {button, popup, items, key: m.accessKey.toLowerCase()};
      menuButtons.push(entry);
      menubar.append(el('div', {className: 'menu'}, button, popup));
    }

    function showMenu(entry) {
      if (openMenu) closeMenu(false);
      if (!focusBeforeMenu) focusBeforeMenu = document.activeElement;
      openMenu = entry;
      entry.popup.hidden = false;
      entry.button.setAttribute('aria-expanded', 'true');
      entry.items[0].button.focus();
    }

    function closeMenu(restore = true) {
      if (!openMenu) return;
      openMenu.popup.hidden = true;
      openMenu.button.setAttribute('aria-expanded', 'false');
      openMenu = null;
      if (restore && focusBeforeMenu) {
        const back = focusBeforeMenu;
        focusBeforeMenu = null;
        back.focus();
      }
    }

    document.addEventListener('mousedown', (e) => {
      if (openMenu && !menubar.contains(e.target)) closeMenu();
    });

    // The access keys a key press can mean: the Russian and the Latin letter
    // of the physical key, and the character typed (where the browser cannot
    // name the key).
    function keysOf(e) {
      const keys = [];
      if (RUSSIAN_KEYS[e.code]) keys.push(RUSSIAN_KEYS[e.code]);
      if (/^Key[A-Z]$/.test(e.code)) keys.push(e.code.slice(3).toLowerCase());
      if (e.key && e.key.length === 1) keys.push(e.key.toLowerCase());
      return keys;
    }

    // ---- Message boxes, in the order the model shows them.
    const queue = [];
    let focusBeforeBox = null;

    // returnTo: where the focus goes when the last box is closed (the control
    // the user was moving to); by default the control that has it now.
    function flush(returnTo) {
      for (const m of model.takeMessages()) queue.push(m);
      if (queue.length > 0 && !focusBeforeBox) focusBeforeBox = returnTo || document.activeElement;
      if (!dialog.open) showNextBox();
    }

    function showNextBox() {
      const m = queue.shift();
      if (!m) {
        if (focusBeforeBox) {
          const back = focusBeforeBox;
          focusBeforeBox = null;
          back.focus();
        }
        return;
      }
      if (!focusBeforeBox) focusBeforeBox = document.activeElement;
      document.getElementById('msgbox-title').textContent = m.title;
      document.getElementById('msgbox-text').textContent = m.text;
      const icon = dialog.querySelector('.msgbox-icon');
      icon.replaceChildren(boxIcon(m.icon));
      dialog.dataset.icon = m.icon === 16 ? 'stop' : 'information';
      dialog.showModal();
      okButton.focus();
    }

    function boxIcon(style) {
      const s = svg('svg', {width: 32, height: 32, viewBox: '0 0 32 32'});
      if (style === 16) {
        s.append(svg('circle', {cx: 16, cy: 16, r: 15, fill: '#d00', stroke: '#800'}));
        s.append(svg('path', {d: 'M10 10 L22 22 M22 10 L10 22', stroke: '#fff',
          'stroke-width': 3.5, 'stroke-linecap': 'round'}));
      } else {
        s.append(svg('circle', {cx: 16, cy: 16, r: 15, fill: '#fff', stroke: '#00a'}));
        s.append(svg('circle', {cx: 16, cy: 9, r: 2.2, fill: '#00a'}));
        s.append(svg('rect', {x: 14, y: 13, width: 4, height: 11, fill: '#00a'}));
      }
      return s;
    }

    okButton.addEventListener('click', () => dialog.close());
    dialog.addEventListener('close', showNextBox);

    // ---- Events forwarded to the model.
    let suspended = false;  // while the window starts afresh

    function act(f, returnTo) {
      f();
      render();
      // The model may send the focus into a field (one without a value of
      // its text, after «Расчёт»): it goes there once the boxes are closed.
      const to = model.focusRequest();
      if (to) returnTo = controls[to];
      flush(returnTo);
      if (to && !dialog.open) controls[to].focus();
    }

    function leaveField(e, name) {
      // Focus that goes to a message box or a menu is not the user leaving the
      // field: it comes back when they close. Another window or tab counts,
      // as it does for the desktop window.
      if (e.relatedTarget && (dialog.contains(e.relatedTarget) ||
          menubar.contains(e.relatedTarget))) return;
      if (dialog.open || suspended) return;
      act(() => model.lostFocus(name), e.relatedTarget);
    }

    function arrowKey(e, name) {
      const step = {ArrowUp: -1, ArrowLeft: -1, ArrowDown: 1, ArrowRight: 1}[e.key];
      if (!step) return;
      e.preventDefault();
      let to = '';
      act(() => { to = model.arrowKey(name, step); });
      if (to) controls[to].focus();
    }

    controls.Cmd1.addEventListener('click', () => act(() => model.clickCalculate()));
    controls.CmdExit.addEventListener('click', exitProgram);

    // The given values and results as the window copies them, through the
    // browser's clipboard (a selected hidden text where the asynchronous
    // clipboard is not available, as on some file:// pages); nothing, the
    // clipboard untouched, while there are no results of the inputs on show.
    function copyResults() {
      if (!model.state().copyable) return;  // nothing calculated from the inputs on show
      const text = model.clipboardText();
      const fallback = () => {
        const area = el('textarea', {value: text});
        area.style.position = 'fixed';
        area.style.opacity = '0';
        const back = document.activeElement;
        suspended = true;
        document.body.append(area);
        area.select();
        document.execCommand('copy');
        area.remove();
        if (back) back.focus();
        suspended = false;
      };
      if (navigator.clipboard && window.isSecureContext) {
        navigator.clipboard.writeText(text).catch(fallback);
      } else {
        fallback();
      }
    }

    // The comparison with IAPWS-IF97 in a window of its own inside the page,
    // built from the model's names and captions. It stands beside the
    // calculator where the page is wide enough, below it where not, never over
    // it; its table scrolls where the page is narrower than the table. It
    // follows the results while it is open.
    const CW = module.comparisonWindowLayout();
    const comparisonBox = document.getElementById(CW.name);
    const stateLine = el('p', {id: CW.stateName});
    const noteLine = el('p', {id: CW.noteName});
    const gridBody = el('tbody');
    const grid = el('table', {id: CW.gridName},
      el('thead', {}, el('tr', {}, ...CW.columns.map((c) => el('th', {scope: 'col'}, c.caption)))),
      gridBody);
    const gridScroll = el('div', {className: 'grid-scroll', tabIndex: 0}, grid);
    gridScroll.setAttribute('role', 'region');
    gridScroll.setAttribute('aria-label', CW.gridAccessibleName);
    const closeButton = el('button', {type: 'button', id: CW.closeName}, CW.closeCaption);
    closeButton.setAttribute('aria-label', CW.closeAccessibleName);
    comparisonBox.append(
      el('h2', {className: 'caption-bar', id: CW.name + '-title'}, CW.title),
      stateLine, noteLine, gridScroll, el('div', {className: 'msgbox-buttons'}, closeButton));
    comparisonBox.setAttribute('aria-labelledby', CW.name + '-title');
    let focusBeforeComparison = null;
    closeButton.addEventListener('click', closeComparison);

    function fillComparison() {
      const t = model.comparison();
      stateLine.textContent = t.stateLine;
      noteLine.textContent = t.noteLine;
      gridBody.replaceChildren(...t.rows.map((r) => el('tr', {}, ...r.cells.map((text, i) => {
        const cell = el('td', {title: text}, text);
        if (CW.columns[i].numeric) cell.className = 'number';
        return cell;
      }))));
    }

    function showComparison() {
      fillComparison();
      if (!comparisonBox.open) {
        focusBeforeComparison = focusBeforeMenu || document.activeElement;
        comparisonBox.show();
      }
      // As a window that opens: the keyboard is in it, and it is in sight.
      closeButton.focus();
      comparisonBox.scrollIntoView({block: 'nearest'});
    }

    function closeComparison() {
      const inside = comparisonBox.contains(document.activeElement);
      comparisonBox.close();
      if (inside && focusBeforeComparison && focusBeforeComparison.isConnected) {
        focusBeforeComparison.focus();
      }
      focusBeforeComparison = null;
    }

    // Ending the program: a page cannot end itself, and closing the tab
    // would lose everything typed; it starts the window afresh, as the
    // program does when it is started again.
    function exitProgram() {
      suspended = true;  // no lost-focus handler runs on the way out
      if (document.activeElement) document.activeElement.blur();
      suspended = false;
      // Everything as at start-up: no comparison window either.
      comparisonBox.close();
      focusBeforeComparison = null;
      model.delete();
      model = new module.WebWindow(sep);
      model.load();
      queue.length = 0;
      render();
      controls[L.window.initialFocus].focus();
    }

    document.addEventListener('keydown', (e) => {
      if (dialog.open) return;  // the box has the keyboard (Enter, Space, Esc close it)
      if (openMenu) {
        const items = openMenu.items;
        const i = items.findIndex((it) => it.button === document.activeElement);
        if (e.key === 'Escape') {
          closeMenu();
        } else if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
          items[(i + (e.key === 'ArrowDown' ? 1 : items.length - 1)) % items.length]
            .button.focus();
        } else if (e.key === 'ArrowLeft' || e.key === 'ArrowRight') {
          const k = menuButtons.indexOf(openMenu);
          const n = menuButtons.length;
          showMenu(menuButtons[(k + (e.key === 'ArrowRight' ? 1 : n - 1)) % n]);
        } else {
          const keys = keysOf(e);
          const hit = items.find((it) => keys.includes(it.key));
          if (!hit) return;
          closeMenu();
          commands[hit.command]();
        }
        e.preventDefault();
        return;
      }
      if (e.key === 'Escape') {
        // The topmost first: an open comparison window closes, and only
        // then does Esc press «Выход».
        e.preventDefault();
        if (comparisonBox.open) {
          closeComparison();
        } else {
          controls.CmdExit.click();
        }
        return;
      }
      for (const sc of shortcuts) {
        const key = sc.keys[sc.keys.length - 1];
        if (e.ctrlKey === sc.keys.includes('ctrl') && e.shiftKey === sc.keys.includes('shift') &&
            e.altKey === sc.keys.includes('alt') &&
            (e.key.toLowerCase() === key || e.code === 'Key' + key.toUpperCase())) {
          e.preventDefault();
          commands[sc.command]();
          return;
        }
      }
      if (e.altKey && !e.ctrlKey) {
        const keys = keysOf(e);
        const hit = menuButtons.find((m) => keys.includes(m.key));
        if (hit) {
          e.preventDefault();
          showMenu(hit);
        }
      }
    });

    // ---- Drawing the model's state.
    function render() {
      const s = model.state();
      for (const [name, o] of Object.entries(s.options)) {
        const e = controls[name];
        e.checked = o.selected;
        e.disabled = !o.enabled;
        optionLabels[name].classList.toggle('disabled', !o.enabled);
        // Of each group only the selected button is on the Tab path.
        e.tabIndex = o.selected ? 0 : -1;
      }
      for (const [name, i] of Object.entries(s.inputs)) {
        const e = controls[name];
        if (e.value !== i.text) e.value = i.text;
        e.disabled = !i.enabled;
        e.style.background = SYSTEM_COLORS[i.background];
      }
      // Results of other inputs than those on show: greyed, not selectable
      // (so not copied), and described as the previous calculation's.
      for (const [name, text] of Object.entries(s.outputs)) {
        const e = controls[name];
        e.value = text;
        e.title = text;  // the whole value, however narrow the field
        e.disabled = s.resultsStale;
        if (s.resultsStale) {
          e.setAttribute('aria-description', staleDescription);
        } else {
          e.removeAttribute('aria-description');
        }
      }
      if (commandButtons.copy) {
        commandButtons.copy.setAttribute('aria-disabled', String(!s.copyable));
      }
      const m = model.marker();
      if (chart) {
        chart.marker.classList.toggle('stale', m.stale);
        chart.tie.classList.toggle('stale', m.stale);
        chart.arrow.classList.toggle('stale', m.stale);
        const dot = m.state && !m.state.beyond;
        chart.marker.setAttribute('visibility', dot ? 'visible' : 'hidden');
        if (dot) {
          chart.marker.setAttribute('cx', m.state.x);
          chart.marker.setAttribute('cy', m.state.y);
        }
        const beyond = m.state && m.state.beyond;
        chart.arrow.setAttribute('visibility', beyond ? 'visible' : 'hidden');
        if (beyond) chart.arrow.setAttribute('points', pointsAttr(m.state.arrow));
        const tie = m.liquidEnd && m.vapourEnd;
        chart.tie.setAttribute('visibility', tie ? 'visible' : 'hidden');
        if (tie) {
          chart.tie.setAttribute('x1', m.liquidEnd.x);
          chart.tie.setAttribute('y1', m.liquidEnd.y);
          chart.tie.setAttribute('x2', m.vapourEnd.x);
          chart.tie.setAttribute('y2', m.vapourEnd.y);
        }
        const picture = controls.Image1;
        picture.title = m.description || pictureTip;
        chart.root.setAttribute('aria-label', m.description || pictureLabel);
      }
      if (comparisonBox.open) fillComparison();
    }

    document.getElementById('loading').remove();
    form.hidden = false;
    if (chart) chart.placeCaption();
    render();
    flush();
    controls[L.window.initialFocus].focus();
    performance.mark('steamcalc-window-ready');
    document.documentElement.dataset.ready = 'true';
  }

  createSteamcalc().then(start, (err) => {
    document.getElementById('loading').textContent = 'Не удалось загрузить модуль: ' + err;
  });
})();
