// Writes the site's service worker: node sitecache.mjs TEMPLATE SITE-DIR
// fills the template with every file of the site and a version that
// changes whenever any of them does.
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [template, site] = process.argv.slice(2);
const names = readdirSync(site, { withFileTypes: true })
  .filter((e) => e.isFile() && e.name !== 'sw.js')
  .map((e) => e.name)
  .sort();
const hash = createHash('sha256');
for (const name of names)
  hash.update(name).update('\0').update(readFileSync(join(site, name)));
const files = ['./', ...names];
const text = readFileSync(template, 'utf8')
  .replace('@VERSION@', hash.digest('hex').slice(0, 16))
  .replace('@FILES@', JSON.stringify(files, null, 2));
writeFileSync(join(site, 'sw.js'), text);
