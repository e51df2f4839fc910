<!DOCTYPE html>
<html lang="it"><head><meta charset="utf-8"><title>Cirrolux - Aiuto</title></head>
<body><h1>Cirrolux - Aiuto</h1><p>Cirrolux mostra immagini meteo una dopo l'altra. Premi il tasto di configurazione per scegliere immagini e tempi; premi Avvio per iniziare.</p>
<p><small>Local picture server: a short page of its own in place of the maker's help.</small></p></body></html>
