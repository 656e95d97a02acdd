// A stand-in for the page build's code, embedded until the real build is pointed at.
document.getElementById("app").textContent = "KESTOVAN";
