#pragma once
// The text size of a window's HTML views: one size for every html object of the window, kept per
// user as the value "TextSize" under the window's reg_dat path, or under
// "\Software\Ordal\Pupilbench" for a window without one.
class TSkStract;
class THtmlEx;

int SavedTextSize(const TSkStract& stract);
// Every html object of the window takes the size, which is kept for the next start.
void SetWindowTextSize(TSkStract& stract, int percent);
// A view made for the window takes the window's size and hands the sizes the learner chooses to it.
void FollowWindowTextSize(TSkStract& stract, THtmlEx& view);
