'use strict';
// The count at the shelf: the products as the sheet lists them, an entry
// sent with the product as this page showed it. Entries typed while the
// network is away wait in this browser and go when it is back, each
// checked again by the program.
(function () {
  const $ = (id) => document.getElementById(id);
  let csrf = sessionStorage.getItem('pultavoCsrf') || '';
  let products = [];
  let chosen = null;
  let pendingQuestion = null;
  const queueKey = 'pultavoVarakozo';

  function queue() { try { return JSON.parse(localStorage.getItem(queueKey) || '[]'); } catch (e) { return []; } }
  function setQueue(q) { localStorage.setItem(queueKey, JSON.stringify(q)); showQueue(); }
  function showQueue() {
    const n = queue().length;
    $('varakozik').hidden = n === 0;
    $('varakozik').textContent = n + ' rögzítés vár a hálózatra; visszatéréskor elküldöm.';
  }
  function message(text, good) {
    $('uzenet').textContent = text || '';
    $('uzenet').className = good ? 'uzenet jo' : 'uzenet';
  }

  async function call(method, path, body) {
    const headers = { 'X-Pultavo-Token': csrf };
    if (body !== undefined) headers['Content-Type'] = 'application/json';
    const response = await fetch(path, { method, headers, credentials: 'same-origin',
      body: body === undefined ? undefined : JSON.stringify(body) });
    let data = {};
    try { data = await response.json(); } catch (e) { data = {}; }
    return { status: response.status, data };
  }

  function showLogin(text) {
    $('szamolas').hidden = true;
    $('belepes').hidden = false;
    $('loginUzenet').textContent = text || '';
  }

  async function login(event) {
    event.preventDefault();
    try {
      const r = await call('POST', '/api/login', { name: $('nev').value, password: $('jelszo').value });
      $('jelszo').value = '';
      if (r.status !== 200) { $('loginUzenet').textContent = r.data.message || 'Nem sikerült belépni.'; return; }
      csrf = r.data.csrf;
      sessionStorage.setItem('pultavoCsrf', csrf);
      $('dolgozo').textContent = r.data.worker;
      await load();
    } catch (e) {
      $('loginUzenet').textContent = 'Nincs kapcsolat a programmal.';
    }
  }

  async function load() {
    const r = await call('GET', '/api/products');
    if (r.status === 401) { showLogin(r.data.message); return false; }
    if (r.status !== 200) { message(r.data.message || 'A lista nem tölthető be.'); return false; }
    products = r.data.products;
    $('dolgozo').textContent = r.data.worker;
    $('belepes').hidden = true;
    $('szamolas').hidden = false;
    render();
    return true;
  }

  const intake = () => $('vetelezes').checked;
  function figures(p) {
    return intake() ? 'vét.: ' + p.intake + ' ' + p.unit
                    : p.remainder + ' / ' + p.total + ' ' + p.unit;
  }

  function render() {
    const needle = $('kereses').value.trim().toLocaleLowerCase('hu');
    const list = $('termekek');
    list.textContent = '';
    for (const p of products) {
      if (needle && !p.name.toLocaleLowerCase('hu').includes(needle)) continue;
      const li = document.createElement('li');
      li.dataset.rec = p.rec;
      const name = document.createElement('span');
      name.textContent = p.name;
      const nums = document.createElement('span');
      nums.className = 'szamok';
      nums.textContent = figures(p);
      li.append(name, nums);
      if (p.changed) li.classList.add('valtozott');
      li.addEventListener('click', () => choose(p.rec));
      list.append(li);
    }
  }

  function choose(rec) {
    chosen = products.find((p) => p.rec === rec) || null;
    $('bevitel').hidden = !chosen;
    $('kerdes').hidden = true;
    if (!chosen) return;
    $('valasztott').textContent = chosen.name;
    $('adatok').textContent = 'Összesen: ' + chosen.total + ' ' + chosen.unit + ', maradvány: ' + chosen.remainder
      + ', vételezés: ' + chosen.intake;
    $('mezoCim').textContent = intake() ? 'Vételezés (az időszak teljes vételezése)' : 'Maradvány';
    $('szam').value = '';
    $('szam').focus();
  }

  function replace(product) {
    const i = products.findIndex((p) => p.rec === product.rec);
    if (i >= 0) products[i] = Object.assign(product, { changed: true });
  }

  function entryOf(p, text, confirmed) {
    return { rec: p.rec, mode: intake() ? 'intake' : 'count', text, confirmed,
             seen: { name: p.name, unit: p.unit, total: p.total, remainder: p.remainder, intake: p.intake } };
  }

  // Sends one entry; false when the network is away (the entry then waits).
  async function send(entry) {
    let r;
    try { r = await call('POST', '/api/entry', entry); } catch (e) { return false; }
    if (r.status === 401) { showLogin(r.data.message); return false; }
    if (r.status !== 200) { message(r.data.message || 'Hibás kérés.'); return true; }
    const d = r.data;
    if (d.product) replace(d.product);
    if (d.outcome === 'stored') {
      message(d.product.name + ': rögzítve.', true);
      $('bevitel').hidden = true;
      chosen = null;
    } else if (d.outcome === 'question') {
      pendingQuestion = entry;
      $('kerdesSzoveg').textContent = d.message;
      $('kerdes').hidden = false;
      $('igen').focus();
    } else {
      message(d.message);
      if (d.outcome === 'conflict' && chosen && chosen.rec === entry.rec) choose(entry.rec);
    }
    render();
    return true;
  }

  async function record() {
    if (!chosen) return;
    const text = $('szam').value.trim();
    if (!text) { message('Írd be a számot!'); return; }
    const entry = entryOf(chosen, text, false);
    message('');
    if (queue().length || !(await send(entry))) {
      setQueue(queue().concat([entry]));
      $('bevitel').hidden = true;
      chosen = null;
    }
  }

  async function answer(yes) {
    $('kerdes').hidden = true;
    const entry = pendingQuestion;
    pendingQuestion = null;
    if (!entry) return;
    if (!yes) { message('Nem rögzítettem.'); return; }
    entry.confirmed = true;
    if (!(await send(entry))) setQueue(queue().concat([entry]));
  }

  // The waiting entries go in order; one the network drops again stays first.
  let flushing = false;
  async function flush() {
    if (flushing || !csrf) return;
    flushing = true;
    try {
      let q = queue();
      while (q.length) {
        if (!(await send(q[0]))) break;
        q = q.slice(1);
        setQueue(q);
        if (pendingQuestion) break;
      }
    } finally { flushing = false; }
  }

  async function logout() {
    try { await call('POST', '/api/logout', {}); } catch (e) { /* the session ends on the program's side in time */ }
    csrf = '';
    sessionStorage.removeItem('pultavoCsrf');
    showLogin('');
  }

  document.addEventListener('DOMContentLoaded', () => {
    $('loginForm').addEventListener('submit', login);
    $('kereses').addEventListener('input', render);
    $('vetelezes').addEventListener('change', () => { render(); if (chosen) choose(chosen.rec); });
    $('rogzites').addEventListener('click', record);
    $('szam').addEventListener('keydown', (e) => { if (e.key === 'Enter') record(); });
    $('megse').addEventListener('click', () => { $('bevitel').hidden = true; chosen = null; });
    $('igen').addEventListener('click', () => answer(true));
    $('nem').addEventListener('click', () => answer(false));
    $('kilep').addEventListener('click', logout);
    window.addEventListener('online', flush);
    setInterval(flush, 5000);
    showQueue();
    if (csrf) load().then((ok) => { if (ok) flush(); }).catch(() => showLogin(''));
  });
})();
