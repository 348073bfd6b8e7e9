#include "shell/akhiri.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace vandrel {

namespace {
std::function<void(int)>& hook() {
    static std::function<void(int)> h;
    return h;
}
}  // namespace

void AkhiriProgram(int kode) {
    if (hook()) {
        hook()(kode);
        return;
    }
    auto* app = QCoreApplication::instance();
    if (!app) return;
    QCoreApplication::exit(kode);
    // Also when the event loop has not started yet: it ends as soon as it does.
    QMetaObject::invokeMethod(app, [kode] { QCoreApplication::exit(kode); }, Qt::QueuedConnection);
}

void SetAkhiriHook(std::function<void(int)> h) { hook() = std::move(h); }

}  // namespace vandrel
