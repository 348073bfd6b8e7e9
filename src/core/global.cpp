/*
 * Defines the process-wide shared variables with their start values, plus two helpers over them.
 */
#include "global.h"

#include "platform/bukukerja.h"

namespace vandrel::ModVariableGlobal {

QString UserAktif;
QString NamaProgram = QStringLiteral("Vandrel");
QString JudulAktif;
QString LabelVersi = QStringLiteral("Selasa, 19-09-2023 18:43");
qint16 TemaRibbon = 1;
QString Header1, Header2, Header3, Header4, Header5;
QString Footer1, Footer2, Footer3, Footer4, Footer5;
QString WarnaTema = QString::number(kWarnaTemaAwal);
QString WarnaBaris1 = QStringLiteral("15132390");
QString WarnaBaris2 = QStringLiteral("16775930");
std::shared_ptr<db::Conn> Conn = std::make_shared<db::Conn>();
QString LokasiDatabase;
QString StringKoneksi;
QString UserDatabase;
QString SQL;
QString LokasiFileExcel;
std::shared_ptr<bukukerja::BukuKerja> KoneksiExcel;

db::Conn& KoneksiDb() {
    // A Conn reset to null is replaced by a fresh connection, so the returned reference is always
    // usable.
    if (!Conn) Conn = std::make_shared<db::Conn>();
    return *Conn;
}

quint32 NilaiWarna(const QString& teks, quint32 bawaan) {
    bool ok = false;
    const qlonglong v = teks.trimmed().toLongLong(&ok);
    // Text that is not a whole number, or lies outside 0 to 0xFFFFFF (24 bits), gives bawaan.
    if (!ok || v < 0 || v > 0xFFFFFF) return bawaan;
    return static_cast<quint32>(v);
}

}  // namespace vandrel::ModVariableGlobal
