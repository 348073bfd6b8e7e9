#pragma once
// The ribbon's layouts and its answers to the pointer, as plain functions
// over the model. None of them yields to the event loop: a click that
// arrives during a layout waits until the layout is done.
#include "controls/ribbon/ribbonmodel.h"

namespace vandrel::ribbon {

// The tab strip: one tab per entry of the tab table, left to right from 90;
// tab 0 gets the current-tab look.
void DrawTabs(ModelRibbon& m);

// The body of the current tab: its categories, each with its buttons, the
// categories touching from 120 on; every earlier category and button
// element is thrown away first.
void DrawCats(ModelRibbon& m);

// Places the buttons of category zCatID in a row from zLeft and answers the
// row's width (-30 for a category without buttons).
double DrawButtons(ModelRibbon& m, const QString& zCatID, double zLeft, int zCatIndex);

// Hover looks: put out every other element's look and light zIndex
// (-1: none). The current tab never gets the hover look.
void HoverTab(ModelRibbon& m, int zIndex);
void HoverCat(ModelRibbon& m, int zIndex);
void HoverButton(ModelRibbon& m, int zIndex);

// The pointer moved over part e (the frontmost part under it that takes
// pointer events; nullptr: none).
void GerakPointer(ModelRibbon& m, const Elemen* e);

// A click on tab i: it gets the current-tab look, becomes CurrentTab and its
// categories are laid out. The caller raises TabClick afterwards.
void KlikTab(ModelRibbon& m, int i);

// Shows or hides the pressed look of button element i.
void TekanButton(ModelRibbon& m, int i, bool tekan);

}  // namespace vandrel::ribbon
