#pragma once
// What a screen offers the owner-drawn controls that it holds: whether the
// program runs or a screen is being designed, and the screen's ambient font,
// background colour and the name it displays for the control.
#include "controls/widgets/warna.h"

#include <QFont>
#include <QString>

class QWidget;

namespace vandrel {

class ControlHost {
public:
    virtual ~ControlHost() = default;

    // True while the program runs; false while a screen is being designed.
    virtual bool userMode() const { return true; }
    // The holding screen's font (the control's parent, else the application's).
    virtual QFont ambientFont(const QWidget* control) const;
    // The holding screen's background colour (the parent's window colour,
    // else the application palette's).
    virtual Warna ambientBackColor(const QWidget* control) const;
    // The name the screen displays for the control: its object name, else
    // its class name.
    virtual QString displayName(const QWidget* control) const;

    // The host used when a control is given none: the running program.
    static const ControlHost& standar();
};

}  // namespace vandrel
