// Random requests for the differential tests of the web page: the medium, the
// input combination and the texts typed into the fields, as a user would make
// them. Which combinations a medium offers and which fields a combination
// uses is asked of the window model itself, so that no rule of the window is
// repeated here.
'use strict';

// A small seeded generator (mulberry32): the same seed gives the same requests.
function rng(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return {
    next,
    int: (n) => Math.floor(next() * n),
    pick: (list) => list[Math.floor(next() * list.length)],
    range: (lo, hi) => lo + (hi - lo) * next(),
  };
}

const MEDIA = [['superheated', 'OptVs1'], ['saturated', 'OptVs2'], ['water', 'OptVs3']];
const COMBINATIONS = [['PT', 'OptPT'], ['Ph', 'OptPh'], ['Th', 'OptTh'], ['P', 'OptP'],
  ['T', 'OptT'], ['PX', 'OptPX'], ['TX', 'OptTX']];
const FIELDS = [['P', 'TxtPin'], ['T', 'TxtTin'], ['h', 'TxtHin'], ['X', 'TxtXin']];

// {medium: [{given, fields: ['P', 'T']}]}, read from a fresh window model.
function offered(module) {
  const table = {};
  for (const [medium, mediumOption] of MEDIA) {
    table[medium] = [];
    for (const [given, givenOption] of COMBINATIONS) {
      const w = new module.WebWindow('.');
      w.load();
      w.clickOption(mediumOption);
      w.clickOption(givenOption);
      const s = w.state();
      if (s.options[givenOption].selected) {
        table[medium].push({given, fields: FIELDS.filter(([, id]) => s.inputs[id].enabled)
          .map(([name]) => name)});
      }
      w.takeMessages();
      w.delete();
    }
  }
  return table;
}

// Typical magnitudes of each field, a little beyond its range on both sides.
const SPAN = {P: [-1, 35], T: [-20, 900], h: [-200, 4600], X: [-0.3, 1.3]};
const RANGE = {P: [0.001, 30], T: [0.01, 800], h: [0, 4000], X: [0, 1]};

function numberText(r, field, sep) {
  const other = sep === ',' ? '.' : ',';
  const kind = r.int(100);
  let v;
  if (kind < 40) {
    v = r.range(...RANGE[field]);
  } else if (kind < 60) {
    v = r.range(...SPAN[field]);
  } else if (kind < 75) {
    // Near the saturation line and the critical point, where the handlers
    // decide between regions: pressure on a log scale, small dryness.
    v = field === 'P' ? Math.pow(10, r.range(-4, 1.6)) :
      field === 'X' ? r.next() : r.range(SPAN[field][0], SPAN[field][1]) * r.next();
  } else if (kind < 82) {
    v = r.pick([0, 0.000611, 0.01, 22.129, 374.14, 30, 800, 4000, 1, 100, 0.5, 3, -0]);
  } else if (kind < 88) {
    const m = r.range(1, 10).toFixed(r.int(8));
    return (r.int(4) === 0 ? '-' : '') + m.replace('.', sep) + r.pick(['e', 'E']) +
      r.pick(['', '+', '-']) + r.int(r.int(3) === 0 ? 60 : 4);
  } else if (kind < 94) {
    return r.pick(['abc', '-', sep, '1' + sep + '2' + sep + '3', '1e', ' 5 ', '\t7', '1e39',
      '-1e39', '1e-50', '3,4028236e38', '0x10', '12345678901234567890123', '+2', '1 000',
      '5' + other + '5', '٣', '∞', 'NaN', '0' + sep + '0000001', '1' + sep, sep + '5', '00012']);
  } else {
    v = r.range(...SPAN[field]);
    return v.toFixed(r.int(4)).replace('.', other);  // the other separator
  }
  const digits = r.int(9);
  return v.toFixed(digits).replace('.', sep);
}

// count requests, half with each separator:
// [{medium, given, sep, texts: {P: '1', T: '200'}}]
function generate(module, count, seed) {
  const r = rng(seed);
  const table = offered(module);
  const requests = [];
  for (let i = 0; i < count; ++i) {
    const medium = r.pick(MEDIA)[0];
    const combo = r.pick(table[medium]);
    const sep = i % 2 === 0 ? ',' : '.';
    const texts = {};
    for (const field of combo.fields) {
      if (r.int(12) !== 0) texts[field] = numberText(r, field, sep);
    }
    requests.push({medium, given: combo.given, sep, texts});
  }
  return requests;
}

// Runs a request on a fresh window model as a user would: choose the medium
// and the combination, type each value and leave its field, press the
// calculate button. Returns {outputs: {TxtPout: ...}, messages: [...]}.
function runOnModel(module, req) {
  const w = new module.WebWindow(req.sep);
  w.load();
  w.clickOption(MEDIA.find(([m]) => m === req.medium)[1]);
  w.clickOption(COMBINATIONS.find(([g]) => g === req.given)[1]);
  for (const [name, id] of FIELDS) {
    if (req.texts[name] === undefined) continue;
    w.setInputText(id, req.texts[name]);
    w.lostFocus(id);
  }
  w.clickCalculate();
  const result = {outputs: w.state().outputs, messages: w.takeMessages()};
  w.delete();
  return result;
}

// The JSON keys of steamcalc-cli for the output fields.
const OUTPUT_KEYS = {p: 'TxtPout', t: 'TxtTout', h: 'TxtHout', s: 'TxtSout', v: 'TxtVout',
  h_liq: 'TxtH1out', h_vap: 'TxtH2out', s_liq: 'TxtS1out', s_vap: 'TxtS2out',
  v_liq: 'TxtV1out', v_vap: 'TxtV2out', r: 'TxtRout', x: 'TxtXout'};

module.exports = {rng, generate, runOnModel, OUTPUT_KEYS, MEDIA, COMBINATIONS, FIELDS};
