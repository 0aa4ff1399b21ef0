// Every character is "%" and the hexadecimal of its Windows-1252 code, so the text splits exactly.
function decodeMessage(encoded) {
  var parts = encoded.split('%');
  var text = '';
  for (var i = 1; i < parts.length; i++) {
    var code = parseInt(parts[i], 16);
    if (isNaN(code)) continue;
    if (code >= 128 && code < 160) code = codePage1252[code - 128];
    text += String.fromCharCode(code);
  }
  return text;
}

function childWindow() {
  return document.getElementById('gameFrame').contentWindow;
}

function childElement(id) {
  try {
    return childWindow().document.getElementById(id);
  } catch (e) {
    return null;
  }
}
