// The SQL texts of values and names: date-times as text, plain
// identifiers and quoted names and literals.
#include "platform/db.h"

#include <QRegularExpression>

namespace vandrel::db {

QString tulisTanggalWaktu(const QDateTime& t) {
    if (!t.isValid()) return QString();
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime bacaTanggalWaktu(const QVariant& v) {
    if (v.isNull()) return QDateTime();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    const QString s = v.toString().trimmed();
    QDateTime t = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (t.isValid()) return t;
    const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
    if (d.isValid()) return QDateTime(d, QTime(0, 0));
    return QDateTime();
}

bool namaAman(const QString& nama) {
    // Anchored at the very end: a "$" would also let a trailing line feed in.
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_][A-Za-z0-9_]{0,63}")));
    return re.match(nama).hasMatch();
}

QString kutipNama(const QString& nama) {
    return namaAman(nama) ? QLatin1Char('"') + nama + QLatin1Char('"') : QString();
}

QString kutipTeks(const QString& teks) {
    if (teks.contains(QChar(0))) return {};
    return QLatin1Char('\'') + QString(teks).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

}  // namespace vandrel::db
