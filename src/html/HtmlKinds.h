#pragma once
// Registers the kinds "html", "list_img", "flash" and "html_grid", and the commands that act on html views
// and Flash players.
void RegisterHtmlControls();
