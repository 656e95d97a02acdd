// The test-only control channel of `ostrel-desktop-test`: one JSON request per connection on a
// Unix-domain socket, through which a test plays the person at the simulated desktop (presses a
// global shortcut, answers a dialog, reads the windows).
import { createConnection } from 'node:net';

export function control(socketPath, request) {
  return new Promise((resolve, reject) => {
    const socket = createConnection(socketPath);
    let answer = '';
    socket.setEncoding('utf8');
    socket.on('connect', () => socket.end(JSON.stringify(request)));
    socket.on('data', (chunk) => (answer += chunk));
    socket.on('error', reject);
    socket.on('end', () => {
      try {
        const reply = JSON.parse(answer);
        if (reply.ok) resolve(reply.value);
        else reject(new Error(`control ${request.op}: ${reply.error}`));
      } catch (error) {
        reject(error);
      }
    });
  });
}
