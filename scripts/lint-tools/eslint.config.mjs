// make lint's rules for the page's JavaScript: eslint's recommended ones, with the globals of
// where each file runs. The web build's GLUT (src/platform/web/glut.js) is left to emscripten,
// which reads it through its own preprocessor first: as written it is not JavaScript.
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  {
    files: ['web/**/*.js'],
    languageOptions: {sourceType: 'module', globals: globals.browser},
  },
  {
    files: ['web/sw.js'],
    languageOptions: {sourceType: 'script', globals: globals.serviceworker},
  },
  {
    files: ['tests/web/**/*.mjs'],
    languageOptions: {sourceType: 'module', globals: globals.node},
  },
  {
    files: ['tests/e2e/**/*.js'],
    languageOptions: {sourceType: 'commonjs', globals: globals.node},
  },
];
