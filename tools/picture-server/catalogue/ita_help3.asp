<!DOCTYPE html>
<html lang="it"><head><meta charset="utf-8"><title>Cirrolux - Scelta immagini</title></head>
<body><h1>Cirrolux - Scelta immagini</h1><p>Spunta le immagini che vuoi vedere, poi premi Avvio.</p>
<p><small>Local picture server: a short page of its own in place of the maker's help.</small></p></body></html>
