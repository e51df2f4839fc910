<!DOCTYPE html>
<html lang="fr"><head><meta charset="utf-8"><title>Cirrolux - Choix des images</title></head>
<body><h1>Cirrolux - Choix des images</h1><p>Cochez les images à afficher, puis appuyez sur Démarrer.</p>
<p><small>Local picture server: a short page of its own in place of the maker's help.</small></p></body></html>
