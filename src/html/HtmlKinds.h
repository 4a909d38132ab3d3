#pragma once
// Registers the kinds "html" and "list_img" and the commands that act on html views.
void RegisterHtmlControls();
