#pragma once
// The main window: the ribbon along the top and, below it, the area that
// holds the desktop and every screen as child windows (see daftarlayar.h).
#include "shell/daftarlayar.h"
#include "shell/tombolribbon.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <vector>

class QMdiArea;
class QMdiSubWindow;

namespace vandrel {

class CobaLagi;
class FrmMuka;
class RibbonBar;






class FrmUtama : public QMainWindow, public DaftarLayar::Tuan {
    Q_OBJECT
public:
    // Creates the main window and runs its load; it is shown by the caller.
    explicit FrmUtama(QWidget* parent = nullptr);
    ~FrmUtama() override;

    // The open main window, or nullptr.
    static FrmUtama* aktif();
    // Opens the main window maximised (creating it when none is open).
    static FrmUtama* tampilkan();

    void BacaJudulIni();
    QString BacaJudulDB(const QString& abaikan = QString());

    // The ribbon's ButtonClick: opens the screen of the button identifier.
    void tombolDiklik(const QString& id, const QString& caption);

    RibbonBar* RibbonBar1() const { return ribbon_; }
    QMdiArea* areaLayar() const { return area_; }
    FrmMuka* desktop() const { return muka_; }
    QMdiSubWindow* jendelaDesktop() const { return mukaSub_; }
    // The buttons the ribbon got at load (none while the rights are read).
    const std::vector<TombolRibbon>& tombol() const { return tombol_; }
    // Whether the user's rights are still to be read again (another copy
    // keeps the file): the ribbon has no buttons meanwhile.
    bool menungguHak() const;

    // DaftarLayar::Tuan
    QWidget* bukaLayar(const QString& nama) override;
    QWidget* cariLayar(const QString& nama) override;
    QWidget* muatLayar(const QString& nama) override;
    void tutupLayar(QWidget* layar) override;
    void fokusDesktop() override;
    QWidget* jendela() override { return this; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void muat();
    void bangunRibbon();
    // The ribbon's buttons for the rights `hak`, laid out.
    void pasangTombol(const HakAktif& hak);
    void bukaDesktop();
    // The child window `sub` became the active one.
    void subAktif(QMdiSubWindow* sub);
    // Says that screen `nama` could not be built, and why.
    void layarGagal(const QString& nama, const QString& alasan);

    RibbonBar* ribbon_ = nullptr;
    QMdiArea* area_ = nullptr;
    FrmMuka* muka_ = nullptr;
    QMdiSubWindow* mukaSub_ = nullptr;
    QPointer<QMdiSubWindow> depan_;  // the active child window
    QHash<QString, QPointer<QWidget>> layar_;
    std::vector<TombolRibbon> tombol_;
    CobaLagi* hak_ = nullptr;  // the rights' read, tried again while the file is locked
    bool menutup_ = false;
};

}  // namespace vandrel
