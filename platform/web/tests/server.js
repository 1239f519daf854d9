// What the server tests share: serve.mjs started as web.sh starts it, as a
// program of its own, and requests sent as they are written, unchecked.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { request } from 'node:http';
import { fileURLToPath } from 'node:url';

export const servePath = fileURLToPath(new URL('../serve.mjs', import.meta.url));

// Starts `node SCRIPT FOLDER 0`; resolves with { address, process, output }
// once the server has printed its address, or rejects with what it printed
// if it ends first.
export async function startServer(folder, script = servePath) {
  const child = spawn(process.execPath, [script, folder, '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  child.stdout.setEncoding('utf8');
  child.stderr.setEncoding('utf8');
  child.stderr.on('data', (text) => { output += text; });
  const address = await new Promise((done, fail) => {
    child.stdout.on('data', (text) => {
      output += text;
      const line = output.match(/^(http:\/\/\S+)\n/m);
      if (line)
        done(line[1]);
    });
    child.once('exit', (code) => fail(new Error(`server ended with ${code} before serving: ${output}`)));
  });
  return {
    address,
    process: child,
    output: () => output,
    alive: () => child.exitCode === null && child.signalCode === null,
    stop: async () => {
      if (child.exitCode === null && child.signalCode === null) {
        child.kill();
        await once(child, 'exit');
      }
    },
  };
}

// One request with the target exactly as given; resolves with the status,
// the headers and the body.
export function ask(address, target, { method = 'GET', headers = {} } = {}) {
  const { hostname, port } = new URL(address);
  return new Promise((done, fail) => {
    const sent = request({ host: hostname, port, method, path: target, headers, agent: false }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => done({
        status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks),
      }));
    });
    sent.on('error', fail);
    sent.end();
  });
}
