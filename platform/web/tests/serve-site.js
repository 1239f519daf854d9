// Serves the built site on a free port of localhost for the whole run; the
// tests find it in SITE_URL.
import { fileURLToPath } from 'node:url';
import { serve } from '../serve.mjs';

export default async function serveSite() {
  const site = fileURLToPath(new URL('../../../build-web/site/', import.meta.url));
  const server = await serve(process.env.SITE_DIR ?? site, 0);
  process.env.SITE_URL = `http://localhost:${server.address().port}/`;
  return () => new Promise((done) => server.close(done));
}
