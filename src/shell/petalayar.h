#pragma once
// The screen map: where every shown widget and ribbon button stands on the
// screen, written to a file for a program that drives this one from outside
// (a timing probe under a virtual display). Inert unless the environment
// variable VANDREL_PETA_LAYAR names a file: then each SIGUSR1 the process
// receives writes the map there (whole, under a temporary name renamed when
// complete).
//
// One line per shown widget, tab separated:
//   path  class  x  y  width  height  text
// where path joins the object names from the top window down with "/"
// (unnamed widgets are passed over, their named children kept), the rectangle
// is in screen pixels and text is a button's or label's caption, a box's
// text (none for a password box) (tabs and line breaks as blanks). Each shown ribbon button and tab
// adds a line "<ribbon path>#<button id>" of class "RibbonButton" (or
// "#tab<index>", "RibbonTab") with its caption.
#include <QString>

#include <functional>

namespace vandrel {

// Writes the map of every shown top-level window to `path`; false when the
// file cannot be written.
bool TulisPetaLayar(const QString& path);

// With VANDREL_PETA_LAYAR set, writes the map there on every SIGUSR1 (the
// first time the event loop runs after the signal). Returns whether it was
// installed. BatalPetaLayar puts the signal's former handling back.
bool PasangPetaLayar();
void BatalPetaLayar();

// Runs `tangani` each time the process receives `sinyal` (the first time the
// event loop runs after it), for a program that drives this one from
// outside. False when the signal already has such a handler or the handler
// cannot be installed. BatalSinyalKeLoop puts the signal's former handling
// back.
bool PasangSinyalKeLoop(int sinyal, std::function<void()> tangani);
void BatalSinyalKeLoop(int sinyal);

}  // namespace vandrel
