#pragma once
// The screen states of the main window: what entering each does to the labels and buttons of
// struct_main.txt that the window drives. The page, the test-open flag, the countdown, printing and
// the view's pop-up menu are the main window's own steps.
class TSkStract;

enum class TScreenState {
  Start,
  Building,  // while a test is built: the test state without its two test buttons yet
  Test,
  Checking,  // while a test is checked: its test buttons and countdown gone, nothing new offered yet
  Report,
  Journal
};

// journalExists decides but_diary where a state enables it by the journal file.
void ApplyScreenControls(TSkStract& stract, TScreenState state, bool journalExists);
