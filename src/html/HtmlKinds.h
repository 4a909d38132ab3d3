#pragma once
// Registers the kinds "html", "list_img", "flash" and "html_grid", and the commands that act on html views
// and Flash players.
void RegisterHtmlControls();

class TIniText;
// Whether a structure file has an object of a kind drawn by the web engine (those registered here).
bool HoldsWebKind(const TIniText& structure);
