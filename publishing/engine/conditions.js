function variableValue(name) {
  return window[name] ? 1 : 0;
}

function allEqual(names, value) {
  if (!names) return true;
  for (var i = 0; i < names.length; i++) {
    if (variableValue(names[i]) != value) return false;
  }
  return true;
}

// Shows the hotspots whose conditions hold and hides the others.
function applyConditions() {
  var child = childWindow();
  if (!child.hotspot) return;
  for (var n = 1; n <= child.hotspotsCount; n++) {
    var spot = child.hotspot[n];
    var element = childElement('hotspot' + n);
    if (!spot || !element) continue;
    var shown = allEqual(spot.mustBe0, 0) && allEqual(spot.mustBe1, 1);
    element.style.visibility = shown ? 'visible' : 'hidden';
  }
}

function clearFrameTimers() {
  for (var i = 0; i < frameTimers.length; i++) clearTimeout(frameTimers[i]);
  frameTimers = [];
}

function hideMessage() {
  var strip = childElement('textBackground');
  var message = childElement('message');
  if (strip) strip.style.visibility = 'hidden';
  if (message) message.style.visibility = 'hidden';
}

function showMessage(text) {
  var strip = childElement('textBackground');
  var message = childElement('message');
  if (!message) return;
  message.textContent = text;
  if (strip) strip.style.visibility = 'visible';
  message.style.visibility = 'visible';
}
