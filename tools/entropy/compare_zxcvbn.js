#!/usr/bin/env node
// Compares keywright-cli's computed entropy with what zxcvbn, a string-based strength estimator, says of
// generated samples of the same configurations. Prints the Markdown table of docs/entropy.md.
//
//   mkdir -p /tmp/zx && (cd /tmp/zx && npm install zxcvbn)
//   NODE_PATH=/tmp/zx/node_modules node tools/entropy/compare_zxcvbn.js build/dev/src/cli/keywright-cli [SAMPLES]
//
// zxcvbn reports log10 of the guesses it expects an attacker to need; log2 of that is its "bits".
// The "charset" column is the other common string-based figure: length x log2 of the size of the character
// classes the password shows (26 lower, 26 upper, 10 digits, 33 other printable ASCII).
'use strict';

const { execFileSync } = require('child_process');
const zxcvbn = require('zxcvbn');

const cli = process.argv[2];
const samples = Number(process.argv[3] || 2000);
if (!cli) {
  console.error('usage: compare_zxcvbn.js PATH/TO/keywright-cli [SAMPLES]');
  process.exit(2);
}

const configurations = [
  ['simple -l 16', ['simple', '-l', '16']],
  ['simple -l 16 -c aAd', ['simple', '-l', '16', '-c', 'aAd']],
  ['simple -l 8 -c a', ['simple', '-l', '8', '-c', 'a']],
  ['simple -l 20 -c d', ['simple', '-l', '20', '-c', 'd']],
  ["pattern 'A[3]d[4]'", ['pattern', 'A[3]d[4]']],
  ["pattern '{dh}[12]'", ['pattern', '{dh}[12]']],
  ["pattern -s 'a[2]d[10]\\p'", ['pattern', '-s', 'a[2]d[10]\\p']],
  ["pattern -s 'Aa[5]d[2]$'", ['pattern', '-s', 'Aa[5]d[2]$']],
  ['pronounceable -l 8', ['pronounceable', '-l', '8']],
  ['pronounceable -l 8 --case mixed', ['pronounceable', '-l', '8', '--case', 'mixed']],
  ['pronounceable -l 12', ['pronounceable', '-l', '12']],
  ['pronounceable -l 12 --substitute single', ['pronounceable', '-l', '12', '--substitute', 'single']],
  ['pronounceable -l 12 --substitute multi', ['pronounceable', '-l', '12', '--substitute', 'multi']],
];

const charsetBits = (text) => {
  let size = 0;
  if (/[a-z]/.test(text)) size += 26;
  if (/[A-Z]/.test(text)) size += 26;
  if (/[0-9]/.test(text)) size += 10;
  if (/[^a-zA-Z0-9]/.test(text)) size += 33;
  return text.length * Math.log2(size);
};

const run = (args) => execFileSync(cli, args, { encoding: 'utf8', maxBuffer: 1 << 28 });

console.log('| configuration | keywright (Shannon) | zxcvbn mean | zxcvbn median | zxcvbn 5th–95th percentile | ' +
            'charset mean |');
console.log('|---|---|---|---|---|---|');
for (const [label, args] of configurations) {
  const ours = run([...args, '--entropy']).trim();
  const lines = run([...args, '-n', String(samples)]).split('\n').filter((l) => l.length > 0);
  const bits = lines.map((l) => zxcvbn(l).guesses_log10 * Math.log2(10)).sort((a, b) => a - b);
  const at = (q) => bits[Math.min(bits.length - 1, Math.floor(q * bits.length))];
  const mean = bits.reduce((s, b) => s + b, 0) / bits.length;
  const charset = lines.reduce((s, l) => s + charsetBits(l), 0) / lines.length;
  console.log(`| \`${label}\` | ${ours} | ${mean.toFixed(1)} | ${at(0.5).toFixed(1)} | ` +
              `${at(0.05).toFixed(1)}–${at(0.95).toFixed(1)} | ${charset.toFixed(1)} |`);
}
console.log(`\n${samples} samples per configuration.`);
