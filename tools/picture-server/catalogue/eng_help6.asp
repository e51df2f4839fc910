<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Cirrolux - Display and timers</title></head>
<body><h1>Cirrolux - Display and timers</h1><p>The download interval (minutes) says how often pictures are reloaded; the slide time how long each stays.</p>
<p><small>Local picture server: a short page of its own in place of the maker's help.</small></p></body></html>
