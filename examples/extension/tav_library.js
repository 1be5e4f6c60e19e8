// The part of the page library that the engine relies on: extension pages load it on top of the
// native extension "tav". The engine decodes the "data" field of every delivered event with
// tav.encoding.convertion.b64_to_utf8; a decoding that fails must throw, so that the field keeps
// the text it came with.
var tav;
if (!tav) tav = {};
tav.encoding = tav.encoding || {};
tav.encoding.convertion = (function () {
  var alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
  var values = {};
  for (var i = 0; i < alphabet.length; ++i) values[alphabet.charAt(i)] = i;

  // Base64 as browsers read it: white space is ignored, the padding is optional, anything else
  // outside the alphabet is an error.
  function base64ToBytes(text) {
    text = String(text).replace(/[\t\n\f\r ]/g, '');
    if (text.length % 4 === 0) text = text.replace(/==?$/, '');
    if (text.length % 4 === 1) throw new Error('invalid Base64: wrong length');
    var bytes = [];
    var bits = 0;
    var count = 0;
    for (var i = 0; i < text.length; ++i) {
      var value = values[text.charAt(i)];
      if (value === undefined) throw new Error('invalid Base64 character at ' + i);
      bits = ((bits << 6) | value) & 0xffff;
      count += 6;
      if (count >= 8) {
        count -= 8;
        bytes.push((bits >> count) & 0xff);
      }
    }
    return bytes;
  }

  function bytesToBase64(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 3) {
      var n = (bytes[i] << 16) | ((bytes[i + 1] || 0) << 8) | (bytes[i + 2] || 0);
      text += alphabet.charAt((n >> 18) & 63) + alphabet.charAt((n >> 12) & 63);
      text += i + 1 < bytes.length ? alphabet.charAt((n >> 6) & 63) : '=';
      text += i + 2 < bytes.length ? alphabet.charAt(n & 63) : '=';
    }
    return text;
  }

  // Strict UTF-8: overlong forms, surrogates, values past U+10FFFF and cut sequences throw.
  function utf8ToText(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length;) {
      var lead = bytes[i++];
      var length = lead < 0x80 ? 0 : lead >= 0xc2 && lead <= 0xdf ? 1 :
          lead >= 0xe0 && lead <= 0xef ? 2 : lead >= 0xf0 && lead <= 0xf4 ? 3 : -1;
      if (length < 0) throw new Error('invalid UTF-8 at byte ' + (i - 1));
      var code = length === 0 ? lead : lead & (0x3f >> length);
      for (var k = 0; k < length; ++k, ++i) {
        if (i >= bytes.length || (bytes[i] & 0xc0) !== 0x80) {
          throw new Error('invalid UTF-8 at byte ' + i);
        }
        code = (code << 6) | (bytes[i] & 0x3f);
      }
      var least = [0, 0x80, 0x800, 0x10000][length];
      if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
        throw new Error('invalid UTF-8 before byte ' + i);
      }
      text += String.fromCodePoint(code);
    }
    return text;
  }

  function textToUtf8(text) {
    var bytes = [];
    for (var i = 0; i < text.length; ++i) {
      var code = text.codePointAt(i);
      if (code > 0xffff) ++i;
      if (code >= 0xd800 && code <= 0xdfff) code = 0xfffd;  // a lone surrogate
      if (code < 0x80) {
        bytes.push(code);
      } else if (code < 0x800) {
        bytes.push(0xc0 | (code >> 6), 0x80 | (code & 0x3f));
      } else if (code < 0x10000) {
        bytes.push(0xe0 | (code >> 12), 0x80 | ((code >> 6) & 0x3f), 0x80 | (code & 0x3f));
      } else {
        bytes.push(0xf0 | (code >> 18), 0x80 | ((code >> 12) & 0x3f),
                   0x80 | ((code >> 6) & 0x3f), 0x80 | (code & 0x3f));
      }
    }
    return bytes;
  }

  return {
    b64_to_utf8: function (text) { return utf8ToText(base64ToBytes(text)); },
    utf8_to_b64: function (text) { return bytesToBase64(textToUtf8(String(text))); }
  };
})();
