<!DOCTYPE html>
<html lang="fr"><head><meta charset="utf-8"><title>Cirrolux - Intervalle d'affichage</title></head>
<body><h1>Cirrolux - Intervalle d'affichage</h1><p>L'intervalle de téléchargement (minutes) règle le rechargement des images ; la durée de diapositive, le temps de chacune.</p>
<p><small>Local picture server: a short page of its own in place of the maker's help.</small></p></body></html>
