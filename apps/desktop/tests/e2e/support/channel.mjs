// Sits on a page's channel to the program (Playwright's WebSocket routing, set up before the page
// loads): records every command the page sends, can answer a command in the program's place (to make
// it refuse), and can hold the program's replies to chosen commands until the test lets them go.
// Everything else passes through unchanged, so the program itself answers.
export async function watchChannel(page) {
  const sent = [];
  // The program's own replies, as {cmd, reply}.
  const received = [];
  // The events the program sent the page, as {event, payload}.
  const events = [];
  const answers = new Map();
  // Answers that stand in for commands the program does not know yet; a test's own answer goes over
  // them, and `pass` falls back to them.
  const standIns = new Map();
  const holding = new Set();
  let held = [];
  const waiting = [];
  let pageSide = null;
  const check = () => {
    for (const waiter of [...waiting]) {
      if (waiter.test(sent, received)) {
        waiting.splice(waiting.indexOf(waiter), 1);
        waiter.done();
      }
    }
  };

  await page.routeWebSocket(
    (url) => url.pathname === '/ipc',
    (ws) => {
      pageSide = ws;
      const server = ws.connectToServer();
      const commandOf = new Map();
      ws.onMessage((message) => {
        const frame = JSON.parse(String(message));
        // The page telling the shell it came to the front is no command: it passes on unrecorded.
        if (frame.cmd === undefined) return server.send(message);
        sent.push({ cmd: frame.cmd, args: frame.args });
        check();
        const answer = (answers.get(frame.cmd) ?? standIns.get(frame.cmd))?.(frame.args);
        if (answer) {
          ws.send(JSON.stringify({ id: frame.id, ...answer }));
          return;
        }
        commandOf.set(frame.id, frame.cmd);
        server.send(message);
      });
      server.onMessage((message) => {
        const frame = JSON.parse(String(message));
        const cmd = frame.id === undefined ? undefined : commandOf.get(frame.id);
        if (frame.id === undefined && typeof frame.event === 'string') events.push({ event: frame.event, payload: frame.payload });
        if (cmd !== undefined) {
          received.push({ cmd, reply: frame });
          check();
        }
        if (cmd !== undefined && holding.has(cmd)) held.push(() => ws.send(message));
        else ws.send(message);
      });
    },
  );

  return {
    sent,
    calls: (cmd) => sent.filter((call) => call.cmd === cmd),
    events: (event) => events.filter((sent) => sent.event === event).map((sent) => sent.payload),
    replies: (cmd) => received.filter((answer) => answer.cmd === cmd).map((answer) => answer.reply),
    // `answer(args)` gives {ok: true, value} or {ok: false, error}, or nothing to let the program answer.
    answer(cmd, answer) {
      answers.set(cmd, answer);
    },
    refuse(cmd, error) {
      answers.set(cmd, () => ({ ok: false, error }));
    },
    pass(cmd) {
      answers.delete(cmd);
    },
    standIn(cmd, answer) {
      standIns.set(cmd, answer);
    },
    hold(...cmds) {
      for (const cmd of cmds) holding.add(cmd);
    },
    release() {
      holding.clear();
      const replies = held;
      held = [];
      for (const reply of replies) reply();
    },
    heldCount: () => held.length,
    // Delivers an event to the page as the program would.
    emit(event, payload = null) {
      pageSide?.send(JSON.stringify({ event, payload }));
    },
    // Settles once `test(sent, received)` holds for the commands sent and the program's replies so far.
    until(test) {
      return new Promise((done) => {
        waiting.push({ test, done });
        check();
      });
    },
  };
}
