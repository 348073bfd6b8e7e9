// The database layer put together: what attaches to every connection as it
// opens. The connection offers its hooks (dbdalam.h) and knows nothing of
// what attaches; this is the one place that names them.
#include "platform/dbdalam.h"
#include "platform/salinandb.h"

namespace vandrel::db::detail {

void pasangLampiran(Handle& h) {
    SalinanDb::pasang(h);  // the copies of searched text
}

}  // namespace vandrel::db::detail
