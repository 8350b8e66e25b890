// Differential run of the WebAssembly build under Node against the native
// steamcalc-cli --batch on the same random table: both run each request
// through the same scripted session (type each value, leave its field, press
// the calculate button when every field took its text), and every output text
// and every message box must be the same. (The engine's exp, log and pow are
// its own correctly rounded ones, not the C library's, so neither the
// WebAssembly C library nor the processor's variant of glibc's functions may
// change a digit.)
//
//   node differential.js --module site/steamcalc.js --cli steamcalc-cli
//                        [--count 5000] [--seed 1]
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {generate, runOnModel, OUTPUT_KEYS} = require('./requests.js');

function args() {
  const a = {count: 5000, seed: 1};
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) a[argv[i].replace(/^--/, '')] = argv[i + 1];
  if (!a.module || !a.cli) throw new Error('usage: --module FILE --cli FILE [--count N] [--seed S]');
  a.count = Number(a.count);
  a.seed = Number(a.seed);
  return a;
}

function csvField(s) {
  return /[",\r\n]/.test(s) ? '"' + s.replace(/"/g, '""') + '"' : s;
}

// One batch per separator; returns the CLI's results in request order.
function runCli(cli, requests, dir) {
  const results = new Array(requests.length);
  for (const [sep, locale] of [[',', 'ru_RU.UTF-8'], ['.', 'C']]) {
    const rows = [];
    const index = [];
    requests.forEach((req, i) => {
      if (req.sep !== sep) return;
      index.push(i);
      const cell = (f) => csvField(req.texts[f] === undefined ? '' : req.texts[f]);
      rows.push([req.medium, req.given, cell('P'), cell('T'), cell('h'), cell('X')].join(','));
    });
    const file = path.join(dir, `requests-${locale}.csv`);
    fs.writeFileSync(file, 'medium,given,P,T,h,X\n' + rows.join('\n') + '\n');
    let out;
    try {
      out = execFileSync(cli, ['--batch', file, '--format', 'jsonl', '--locale', locale],
        {maxBuffer: 1 << 30, encoding: 'utf8'});
    } catch (e) {
      if (e.status !== 1) throw e;  // 1: some rows show no results
      out = e.stdout;
    }
    const lines = out.split('\n').filter((l) => l.length > 0);
    if (lines.length !== index.length) {
      throw new Error(`steamcalc-cli gave ${lines.length} rows for ${index.length} requests`);
    }
    lines.forEach((line, k) => {
      const row = JSON.parse(line);
      if (row.outcome.startsWith('error:')) throw new Error('request not accepted: ' + line);
      const outputs = {};
      for (const [key, id] of Object.entries(OUTPUT_KEYS)) outputs[id] = row.fields[key];
      results[index[k]] = {outputs, messages: row.messages};
    });
  }
  return results;
}

async function main() {
  const a = args();
  const module = await require(path.resolve(a.module))();
  const requests = generate(module, a.count, a.seed);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'steamcalc-diff-'));
  const expected = runCli(a.cli, requests, dir);

  const canonical = (r) => JSON.stringify({
    outputs: Object.values(OUTPUT_KEYS).map((id) => [id, r.outputs[id]]),
    messages: r.messages.map((m) => [m.title, m.text, m.icon]),
  });
  const started = process.hrtime.bigint();
  let differences = 0, withResults = 0, withBoxes = 0, stops = 0;
  let notCalculated = 0;
  requests.forEach((req, i) => {
    const got = runOnModel(module, req);
    if (Object.values(got.outputs).some((t) => t !== '')) ++withResults;
    if (got.messages.length > 0) ++withBoxes;
    if (got.messages.some((m) => m.icon === 16)) ++stops;
    if (!got.calculated) ++notCalculated;
    const a1 = canonical(got), b1 = canonical(expected[i]);
    if (a1 !== b1) {
      if (++differences <= 10) {
        console.log(`difference in request ${i}: ${JSON.stringify(req)}\n` +
          `  WebAssembly: ${a1}\n  native:      ${b1}`);
      }
    }
  });
  const ms = Number(process.hrtime.bigint() - started) / 1e6;
  fs.rmSync(dir, {recursive: true, force: true});
  console.log(`${requests.length} requests (seed ${a.seed}): ${withResults} with results, ` +
    `${withBoxes} with message boxes, ${stops} with a stop box, ` +
    `${notCalculated} not calculated (a field holds no value of its text); ` +
    `${differences} differences; WebAssembly ${(ms / requests.length).toFixed(3)} ms per request`);
  process.exit(differences === 0 ? 0 : 1);
}

main().catch((e) => {
  console.error(e);
  process.exit(2);
});
