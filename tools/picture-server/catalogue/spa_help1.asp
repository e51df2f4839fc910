<!DOCTYPE html>
<html lang="es"><head><meta charset="utf-8"><title>Cirrolux - Ayuda</title></head>
<body><h1>Cirrolux - Ayuda</h1><p>Cirrolux muestra imágenes del tiempo una tras otra. El botón de configuración elige imágenes y tiempos; Inicio empieza la presentación.</p>
<p><small>Local picture server: a short page of its own in place of the maker's help.</small></p></body></html>
