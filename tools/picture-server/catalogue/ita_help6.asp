<!DOCTYPE html>
<html lang="it"><head><meta charset="utf-8"><title>Cirrolux - Timer diapositive</title></head>
<body><h1>Cirrolux - Timer diapositive</h1><p>L'intervallo di download (minuti) dice ogni quanto ricaricare le immagini; il tempo diapositiva quanto resta ciascuna.</p>
<p><small>Local picture server: a short page of its own in place of the maker's help.</small></p></body></html>
