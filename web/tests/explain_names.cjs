// The names `pellum explain` gives the settings in its text, for the settings of its JSON
// document: the text names each within its group ("Type" under Reverb), the sent ones that
// differ first, then, after "Not sent at LEVEL: ...", those the level leaves out, and after
// "Sent with bank LSB 0 at LEVEL: ..." the Level 3 voices, each part in the order of the dump.
// A voice sent with its bank LSB cleared is in the first part and the last.
'use strict';

const assert = require('node:assert/strict');

function settingLines(text) {
  const sent = [];
  const leftOut = [];
  const bankLsb = [];
  let into = null;
  for (const line of text.split('\n')) {
    if (line === '' && into === null) {
      into = sent;
    } else if (line.startsWith('Not sent at ')) {
      into = leftOut;
    } else if (line.startsWith('Sent with bank LSB 0 at ')) {
      into = bankLsb;
    } else if (into !== null && line.startsWith('  ')) {
      const name = /^ {2}(.*?) \.{2,} /.exec(line);
      assert.ok(name, `a setting line of pellum explain: ${line}`);
      into.push(name[1]);
    }
  }
  return { sent, leftOut, bankLsb };
}

// The text's name of each setting of `settings` (the JSON document's), in their order.
function textNames(settings, text) {
  const { sent, leftOut, bankLsb } = settingLines(text);
  let nextSent = 0;
  let nextLeftOut = 0;
  let nextBankLsb = 0;
  const names = settings.map((setting) => {
    let name = null;
    if (setting.sent && setting.differs) name = sent[nextSent++];
    if (setting.status === 'notAtLevel') name = leftOut[nextLeftOut++];
    if (setting.bankLsbSentAs0) {
      const voice = bankLsb[nextBankLsb++];
      assert.ok(name === null || name === voice, `${setting.name}: one name in both parts`);
      name = voice;
    }
    return name;
  });
  assert.equal(nextSent, sent.length, 'every sent line is a setting of the document');
  assert.equal(nextLeftOut, leftOut.length, 'every line left out is a setting of the document');
  assert.equal(nextBankLsb, bankLsb.length, 'every voice sent with bank LSB 0 is a setting');
  return names;
}

module.exports = { textNames };
