#pragma once
// The program-wide step view of the unfold's placement order: the pattern drawing shows the
// lines of the first "step count" placed nodes and, alone, one chosen node. The hidden
// "Increment Pattern", "Decrement Pattern" and "Single Node View" controls of the mesh and
// pattern frames change it; the caller redraws.

/// Adds `step` to the step count (never below 0).
void AddPatternSteps(int step);

/// Asks a whole number under the caption "Node Value" with the label "Node" (the current single
/// node first). On a number: the step count becomes 0 and the number the node drawn alone
/// (outside the mesh's node range nothing is drawn alone). False when the user cancelled or
/// typed no whole number (said in an error box); nothing changes then.
bool AskSingleNodeView();
