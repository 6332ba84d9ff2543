// The names `pellum explain` gives the settings in its text, for the settings of its JSON
// document: the text names each within its group ("Type" under Reverb), the sent ones first,
// then, after "Not sent at LEVEL: ...", those the level leaves out, each part in the order of
// the dump. A setting sent with its bank LSB cleared is in both parts.
'use strict';

const assert = require('node:assert/strict');

function settingLines(text) {
  const sent = [];
  const leftOut = [];
  let into = null;
  for (const line of text.split('\n')) {
    if (line === '' && into === null) {
      into = sent;
    } else if (line.startsWith('Not sent at ')) {
      into = leftOut;
    } else if (into !== null && line.startsWith('  ')) {
      const name = /^ {2}(.*?) \.{2,} /.exec(line);
      assert.ok(name, `a setting line of pellum explain: ${line}`);
      into.push(name[1]);
    }
  }
  return { sent, leftOut };
}

// The text's name of each setting of `settings` (the JSON document's), in their order.
function textNames(settings, text) {
  const { sent, leftOut } = settingLines(text);
  let nextSent = 0;
  let nextLeftOut = 0;
  const names = settings.map((setting) => {
    let name = null;
    if (setting.sent) name = sent[nextSent++];
    if (setting.status === 'not at this level' || setting.bankLsbSentAs0) {
      const left = leftOut[nextLeftOut++];
      assert.ok(name === null || name === left, `${setting.name}: one name in both parts`);
      name = left;
    }
    return name;
  });
  assert.equal(nextSent, sent.length, 'every sent line is a setting of the document');
  assert.equal(nextLeftOut, leftOut.length, 'every line left out is a setting of the document');
  return names;
}

module.exports = { textNames };
