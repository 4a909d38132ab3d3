#pragma once
// Registers the kinds "html", "list_img" and "html_grid", and the commands that act on html views.
void RegisterHtmlControls();
