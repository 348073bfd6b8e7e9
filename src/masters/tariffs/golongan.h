#pragma once
// The tariff-class list AbMasterGolongan and its entry form
// AbMasterGolonganInput: eighteen boxes, five consumption levels whose
// captions follow the bounds typed above them, a fifth bound fixed at "~",
// and an echo label with the grouped amount beside every money box.
#include "masters/families/formdaftar.h"
#include "masters/families/formisian.h"

class QLabel;
class QTimer;

namespace vandrel::masters {

// The eighteen columns of MasterGolongan in table order.
const QStringList& kolomGolongan();

AnggotaDaftar anggotaAbMasterGolongan();
AnggotaIsian anggotaAbMasterGolonganInput();

class AbMasterGolonganInput : public FormIsian {
    Q_OBJECT
public:
    AbMasterGolonganInput(FormDaftar* daftar, QWidget* pemilik);

    // Level captions from the bounds, "~" into the fifth bound.
    void AturCaption();
    // The echo label of a money box ("TxtHarga1" -> "UangLblHarga1").
    QLabel* labelUang(const QString& namaKotak) const;

    QTimer* Timer1 = nullptr;

protected:
    void tataLetak() override;
    void changeEvent(QEvent* e) override;

private:
    std::vector<std::pair<QString, QLabel*>> uang_;
};

// The tariff-class list screen, ready to be placed in the main window.
FormDaftar* BuatAbMasterGolongan(QWidget* induk = nullptr);

}  // namespace vandrel::masters
