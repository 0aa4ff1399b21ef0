// Called by a frame page with its timer: the page to open and the delay in milliseconds.
function addFrameTimer(page, delay) {
  var forPage = currentPage;
  frameTimers.push(setTimeout(function () {
    if (currentPage == forPage) loadPage(page);
  }, delay));
}
