#pragma once
// Registers the kind "html" and the commands that act on html views.
void RegisterHtmlControls();
