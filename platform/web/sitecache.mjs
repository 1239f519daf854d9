// Writes the site's service worker: node sitecache.mjs TEMPLATE SITE-DIR
// fills the template with every file of the site and the SHA-256 of each,
// and a version that changes whenever any of them does.
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [template, site] = process.argv.slice(2);
const names = readdirSync(site, { withFileTypes: true })
  .filter((e) => e.isFile() && e.name !== 'sw.js')
  .map((e) => e.name)
  .sort();
const worker = readFileSync(template, 'utf8');
// A new worker is a new version too.
const version = createHash('sha256').update(worker);
const files = {};
for (const name of names) {
  const contents = readFileSync(join(site, name));
  version.update(name).update('\0').update(contents);
  files[name] = createHash('sha256').update(contents).digest('hex');
}
// The start page by the folder's own address too.
files['./'] = files['index.html'];
const text = worker
  .replace('@VERSION@', version.digest('hex').slice(0, 16))
  .replace('@FILES@', JSON.stringify(files, null, 2));
writeFileSync(join(site, 'sw.js'), text);
