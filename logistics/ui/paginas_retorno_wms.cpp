#include "logistics/ui/paginas_retorno_wms.h"

namespace tarvo::logistics {

std::unique_ptr<PaginasRetornoWMS> CriaPaginasRetornoWMS(QWidget *, db::Database &,
                                                         ConexaoWMSViaExpress &)
{
    return nullptr;
}

} // namespace tarvo::logistics
