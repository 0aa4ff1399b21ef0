function startGame() {
  loadPage(iFrm);
}
