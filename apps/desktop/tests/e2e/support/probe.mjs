// Asks a running host, outside any page, which of the given commands it does not know yet. Each probe
// is a command with arguments chosen to change nothing (a value the command refuses, or a read), so a
// host that knows the command answers or refuses it and one that does not answers "Command … not
// found".
import WebSocket from 'ws';

// Sends each [command, arguments] from a window of its own, outside any page, and answers the replies
// in the same order, as {ok, value} or {ok, error}.
export async function callCommands(host, calls, label = 'main') {
  const page = await fetch(host.url(label));
  const cookie = (page.headers.get('set-cookie') ?? '').split(';')[0];
  await page.arrayBuffer();
  const socket = new WebSocket(`${host.origin.replace('http:', 'ws:')}/ipc?label=${label}`, {
    headers: { cookie, origin: host.origin },
  });
  await new Promise((open, fail) => {
    socket.once('open', open);
    socket.once('error', fail);
  });
  const replies = new Map();
  const settled = new Promise((done) => {
    socket.on('message', (data) => {
      const frame = JSON.parse(String(data));
      if (frame.id === undefined) return;
      replies.set(frame.id, frame);
      if (replies.size === calls.length) done();
    });
  });
  calls.forEach(([cmd, args], i) => socket.send(JSON.stringify({ id: i + 1, cmd, args })));
  if (calls.length > 0) await settled;
  socket.close();
  return calls.map((_, i) => replies.get(i + 1));
}

export async function missingCommands(host, probes) {
  const replies = await callCommands(host, probes);
  return probes.filter(([cmd], i) => !replies[i].ok && replies[i].error === `Command ${cmd} not found`).map(([cmd]) => cmd);
}
