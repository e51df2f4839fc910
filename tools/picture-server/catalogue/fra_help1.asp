<!DOCTYPE html>
<html lang="fr"><head><meta charset="utf-8"><title>Cirrolux - Aide</title></head>
<body><h1>Cirrolux - Aide</h1><p>Cirrolux montre des images météo l'une après l'autre. Le bouton de configuration choisit les images et les intervalles ; Démarrer lance le diaporama.</p>
<p><small>Local picture server: a short page of its own in place of the maker's help.</small></p></body></html>
