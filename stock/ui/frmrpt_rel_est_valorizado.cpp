#include "stock/ui/frmrpt_rel_est_valorizado.h"

#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "stock/product_helpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

const QString kUnit = QStringLiteral("UR_rptRelEstValorizado");

} // namespace

TfrmrptRelEstValorizado::TfrmrptRelEstValorizado(db::Database &db, QWidget *parent)
    : TfrmRelEstoqueAgrupado(db, parent)
{
    setObjectName(QStringLiteral("frmrptRelEstValorizado"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    stbPainel1->setText(kUnit);
    wwrdgSit = grupoOpcoes(
        QStringLiteral("Situação"), QStringLiteral("wwrdgSit"),
        {QStringLiteral("Ativos"), QStringLiteral("Inativos"), QStringLiteral("Ambos")}, sit_);
    wwrdgPeso = grupoOpcoes(QStringLiteral("Peso"), QStringLiteral("wwrdgPeso"),
                            {QStringLiteral("Líquido"), QStringLiteral("Bruto")}, peso_);
    filtros()->addWidget(wwrdgSit);
    filtros()->addWidget(wwrdgPeso);
    connect(sit_, &QButtonGroup::idClicked, this, [this] { wwrdgOrdemClick(); });
    connect(peso_, &QButtonGroup::idClicked, this, [this] { wwrdgOrdemClick(); });
    ui::registraInstanciaUnica(QStringLiteral("TfrmrptRelEstValorizado"), this);
}

TfrmrptRelEstValorizado::~TfrmrptRelEstValorizado()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmrptRelEstValorizado"), this);
}

QString TfrmrptRelEstValorizado::Caption()
{
    return QStringLiteral(":: Estoque Valorizado ::");
}

TfrmrptRelEstValorizado *TfrmrptRelEstValorizado::instance()
{
    return ui::instanciaUnica<TfrmrptRelEstValorizado>(QStringLiteral("TfrmrptRelEstValorizado"));
}

void TfrmrptRelEstValorizado::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    stbPainel1->setText(kUnit);
    if (!event->spontaneous() && !shown_) {
        shown_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

void TfrmrptRelEstValorizado::FormShow()
{
    PreencheFiliais(true);
    cbbFilial->setFocus();
    rdbClasse->setChecked(true);
    sit_->button(0)->setChecked(true);
    peso_->button(0)->setChecked(true);
}

bool TfrmrptRelEstValorizado::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    stbPainel0->setText(QStringLiteral("Aguarde..."));
    bool printed = false;
    // Errors of the routine reach the application's error display; the cursor comes back.
    ui::guarded([&] {
        QString lista;
        if (!MontaListaGrupos(lista))
            return;
        static const char *const sits[] = {"S", "N", "A"};
        static const char *const textos[] = {"Ativos", "Inativos", "Ambos"};
        const int sit = qMax(0, sit_->checkedId());
        FiltroEstoqueValorizado filtro;
        filtro.empresa = db::currentCompany();
        filtro.filial = filialSelecionada();
        filtro.ordem = ordem();
        filtro.grupos = lista;
        filtro.sit = QString::fromLatin1(sits[sit]);
        filtro.custoFilial =
            filtro.filial != 0 &&
            db_.scalar(QStringLiteral("SELECT HAB_CUSTOPORFILIAL FROM CE_PARAMETRO"))
                    .toString()
                    .trimmed() == QLatin1String("S");
        const db::RowSet rows = consulta(db_, filtro);
        CabecalhoEstoqueValorizado cabecalho;
        cabecalho.ordem = filtro.ordem;
        cabecalho.umaFilial = filtro.filial != 0;
        cabecalho.situacao = QString::fromUtf8(textos[sit]);
        cabecalho.pesoBruto = peso_->checkedId() == 1;
        cabecalho.formatoCusto = FormatoCustoReposicao(db_);
        cabecalho.emissao = QDateTime::currentDateTime();
        report::ShowPreview(ImprimeEstoqueValorizado(rows, cabecalho),
                            QStringLiteral("Estoque Valorizado"), this);
        printed = true;
    });
    QApplication::restoreOverrideCursor();
    stbPainel0->setText(QStringLiteral("Impressão Concluída!"));
    return printed;
}

} // namespace tarvo::stock
