#include "stock/ui/rptrel_controle_sif_saidas.h"

#include "framework/ui/window_opener.h"

#include <QGroupBox>
#include <QLayout>
#include <QPointer>

namespace tarvo::stock {

TrptrelControleSIFSaidas::TrptrelControleSIFSaidas(db::Database &db, QWidget *parent)
    : TrptrelControleSIF(db, false, parent)
{
    setObjectName(QStringLiteral("rptrelControleSIFSaidas"));
    setWindowTitle(Caption());
    wwrdgFiltroSIFSISP = radio(QStringLiteral("wwrdgFiltroSIFSISP"), QString(),
                               {QStringLiteral("SIF "), QStringLiteral("SISP ")});
    body()->layout()->addWidget(wwrdgFiltroSIFSISP);
    ui::registraInstanciaUnica(QStringLiteral("TrptrelControleSIFSaidas"), this);
}

TrptrelControleSIFSaidas::~TrptrelControleSIFSaidas()
{
    ui::retiraInstanciaUnica(QStringLiteral("TrptrelControleSIFSaidas"), this);
}

QString TrptrelControleSIFSaidas::Caption()
{
    return QStringLiteral(":: Controle SIF/SISP - Saídas ::");
}

TrptrelControleSIFSaidas *TrptrelControleSIFSaidas::instance()
{
    return ui::instanciaUnica<TrptrelControleSIFSaidas>(QStringLiteral("TrptrelControleSIFSaidas"));
}

void TrptrelControleSIFSaidas::preencheTitulos(SifLayout layout, SifReportLabels &labels) const
{
    const QString sigla =
        ItemIndex(wwrdgFiltroSIFSISP) == 1 ? QStringLiteral("SISP") : QStringLiteral("SIF");
    labels.titulo = QStringLiteral("Controle ") + sigla +
                    (layout == SifLayout::Sintetico ? QStringLiteral(" - Saídas Sintético")
                                                    : QStringLiteral(" - Saídas"));
    labels.categoriaCaption = QStringLiteral("Categoria ") + sigla;
}

QString TrptrelControleSIFSaidas::unitName() const
{
    return QStringLiteral("UR_rptrelControleSIFSaidas");
}

} // namespace tarvo::stock
