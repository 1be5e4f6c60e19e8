// The delivery rules written out as a page script, for the fuzz targets that check what the
// engine delivers: expectedDelivery(text) is the object a callback that parses its text must
// receive (the JSON value when it is an object or an array, its "data" field decoded and parsed
// unless it is an XML payload), an empty object for anything else. It needs the page library.
#pragma once

namespace tav::fuzzing {

inline constexpr char kDeliveryRules[] = R"JS(
function expectedDelivery(text) {
  var value;
  try { value = JSON.parse(text); } catch (e) { return {}; }
  if (value === null || typeof value !== 'object') return {};
  var data = value.data;
  if (typeof data === 'string' && data.indexOf('<data><payload>') === -1) {
    var decoded;
    try { decoded = tav.encoding.convertion.b64_to_utf8(data); } catch (e) { return value; }
    try { value.data = JSON.parse(decoded); } catch (e) { value.data = decoded; }
  }
  return value;
}
)JS";

}  // namespace tav::fuzzing
