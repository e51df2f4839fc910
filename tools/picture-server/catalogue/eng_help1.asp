<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Cirrolux - Help</title></head>
<body><h1>Cirrolux - Help</h1><p>Cirrolux shows weather pictures one after another. Press the setup button to choose pictures and timers; press Run to start the show.</p>
<p><small>Local picture server: a short page of its own in place of the maker's help.</small></p></body></html>
