#include "stock/ui/rptrel_controle_sif_saidas.h"

#include <QGroupBox>
#include <QLayout>
#include <QPointer>

namespace tarvo::stock {

namespace {

QPointer<TrptrelControleSIFSaidas> &openWindow()
{
    static QPointer<TrptrelControleSIFSaidas> window;
    return window;
}

} // namespace

TrptrelControleSIFSaidas::TrptrelControleSIFSaidas(db::Database &db, QWidget *parent)
    : TrptrelControleSIF(db, false, parent)
{
    setObjectName(QStringLiteral("rptrelControleSIFSaidas"));
    setWindowTitle(Caption());
    wwrdgFiltroSIFSISP = radio(QStringLiteral("wwrdgFiltroSIFSISP"), QString(),
                               {QStringLiteral("SIF "), QStringLiteral("SISP ")});
    body()->layout()->addWidget(wwrdgFiltroSIFSISP);
    openWindow() = this;
}

TrptrelControleSIFSaidas::~TrptrelControleSIFSaidas()
{
    if (openWindow() == this)
        openWindow() = nullptr;
}

QString TrptrelControleSIFSaidas::Caption()
{
    return QStringLiteral(":: Controle SIF/SISP - Saídas ::");
}

TrptrelControleSIFSaidas *TrptrelControleSIFSaidas::instance()
{
    return openWindow().data();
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
