<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Cirrolux - Picture selection</title></head>
<body><h1>Cirrolux - Picture selection</h1><p>Tick the pictures you want to see, then press Run.</p>
<p><small>Local picture server: a short page of its own in place of the maker's help.</small></p></body></html>
