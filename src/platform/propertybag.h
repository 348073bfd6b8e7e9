#pragma once
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace vandrel {

// The saved design of a screen's control: named values, each read with a
// default. A value equal to its default is not stored; a missing value reads
// as its default.
class PropertyBag {
public:
    PropertyBag() = default;
    explicit PropertyBag(QVariantMap values) : values_(std::move(values)) {}

    QVariant baca(const QString& nama, const QVariant& bawaan) const {
        auto it = values_.constFind(nama);
        return it == values_.constEnd() ? bawaan : *it;
    }
    void tulis(const QString& nama, const QVariant& nilai, const QVariant& bawaan) {
        if (nilai == bawaan)
            values_.remove(nama);
        else
            values_.insert(nama, nilai);
    }
    bool ada(const QString& nama) const { return values_.contains(nama); }
    void hapus(const QString& nama) { values_.remove(nama); }
    void kosongkan() { values_.clear(); }
    const QVariantMap& nilai() const { return values_; }
    bool isEmpty() const { return values_.isEmpty(); }

private:
    QVariantMap values_;
};

}  // namespace vandrel
