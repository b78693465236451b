// Writes a brotli-compressed copy of a site file, at the highest quality: the site's servers send it
// to browsers that take brotli, in place of compressing the file on each request.
//   node compress.mjs IN OUT
import { readFileSync, renameSync, writeFileSync } from 'node:fs';
import { brotliCompressSync, constants } from 'node:zlib';

const [input, output] = process.argv.slice(2);
if (!input || !output) {
  console.error('usage: node compress.mjs IN OUT');
  process.exit(2);
}
const bytes = readFileSync(input);
const compressed = brotliCompressSync(bytes, {
  params: {
    [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
    [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
  },
});
// Written whole, then renamed: a server never sees half a file.
writeFileSync(`${output}.tmp`, compressed);
renameSync(`${output}.tmp`, output);
