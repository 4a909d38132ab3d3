#pragma once
// Registers the kinds tree and tree_ex and the commands that act on them.
void RegisterTreeControls();
