#include "purchasing/ui/frmrpt_rel_posicao_para_compras.h"

#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "stock/grouped_report_drawing.h"
#include "stock/product_helpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo::purchasing {

namespace {

using report::Align;
using stock::AgrupamentoEstoque;
namespace d = stock::desenho;

const QString kUnit = QStringLiteral("UR_rptRelPosicaoParaCompras");
const QString kClasse = QStringLiteral("TfrmrptRelPosicaoParaCompras");

QString nomeGrupo(AgrupamentoEstoque ordem)
{
    switch (ordem) {
    case AgrupamentoEstoque::Setor:
        return QStringLiteral("SETOR");
    case AgrupamentoEstoque::Fabricante:
        return QStringLiteral("FABRICANTE");
    case AgrupamentoEstoque::Classe:
        break;
    }
    return QStringLiteral("CLASSE");
}

} // namespace

report::Document ImprimePosicaoCompras(const db::RowSet &rows,
                                       const CabecalhoPosicaoCompras &cabecalho)
{
    const QString grupo = nomeGrupo(cabecalho.ordem);
    const QString quantidade =
        cabecalho.umaFilial ? QStringLiteral("ESTQ_FIL") : QStringLiteral("ESTOQUE");
    // The class report for every branch has always been titled in the singular.
    const QString titulo = cabecalho.ordem == AgrupamentoEstoque::Classe && !cabecalho.umaFilial
                               ? QStringLiteral("Posição Para Compra")
                               : QStringLiteral("Posição Para Compras");
    const double w = 190;
    const QString kQtd = QStringLiteral("#,0.000;-#,0.000");
    const QString kValor = QStringLiteral("#,0.00;-#,0.00");
    report::BandReport r(report::PageSetup::a4());
    report::Band &header = r.pageHeader().height(27);
    d::cabecalhoComum(header, w, titulo, cabecalho.emissao);
    QString filial = QStringLiteral("Todas");
    if (cabecalho.umaFilial) {
        const int col = rows.columns.indexOf(QStringLiteral("FILIAL"));
        filial =
            col >= 0 && !rows.rows.isEmpty() ? rows.rows.first().value(col).toString() : QString();
    }
    header.text(0, 11, QStringLiteral("Situação : ") + cabecalho.situacao, d::fonte())
        .text(100, 11, QStringLiteral("Filial   : ") + filial, d::fonte())
        .line(0, 16, w, 16)
        .text(0, 17.5, QStringLiteral("Código"), d::fonte(true))
        .text(17, 17.5, QStringLiteral("Descrição"), d::fonte(true))
        .text(88, 17.5, QStringLiteral("Qtde"), d::fonte(true), Align::Right, 18)
        .text(108, 17.5, QStringLiteral("Unid"), d::fonte(true))
        .text(118, 17.5, QStringLiteral("Vr.Unit"), d::fonte(true), Align::Right, 20)
        .text(140, 17.5, QStringLiteral("Vr.Total"), d::fonte(true), Align::Right, 24)
        .text(170, 17.5, QStringLiteral("Ult.Mov."), d::fonte(true))
        .line(0, 22, w, 22);
    r.setGroup(grupo);
    r.groupHeader()
        .height(7)
        .line(0, 0.5, w, 0.5)
        .field(0, 1.5, 150, grupo, QString(), Align::Left, d::fonte(true))
        .line(0, 6, w, 6);
    r.detail()
        .height(4)
        .field(0, 0.3, 16, QStringLiteral("COD_PROD"), QString(), Align::Left, d::fonte())
        .field(17, 0.3, 70, QStringLiteral("DESCRICAO"), QString(), Align::Left, d::fonte())
        .field(88, 0.3, 18, quantidade, kQtd, Align::Right, d::fonte())
        .field(108, 0.3, 10, QStringLiteral("UNID"), QString(), Align::Left, d::fonte())
        .field(118, 0.3, 20, QStringLiteral("VR_COMPRA"), cabecalho.formatoCusto, Align::Right,
               d::fonte())
        .field(140, 0.3, 24, QStringLiteral("VALOR_TOTAL"), kValor, Align::Right, d::fonte())
        .field(170, 0.3, 20, QStringLiteral("DT_COMPRA_TEXTO"), QString(), Align::Left, d::fonte());
    r.groupFooter()
        .height(6)
        .line(118, 0.5, 164, 0.5)
        .text(118, 1, QStringLiteral("Sub Total :"), d::fonte(true))
        .sum(140, 1, 24, QStringLiteral("VALOR_TOTAL"), kValor, d::fonte(true))
        .text(0, 1, QStringLiteral("Total Registros :"), d::fonte(true))
        .sum(27, 1, 15, QStringLiteral("REGISTROS"), QStringLiteral("0"), d::fonte(true));
    r.summary()
        .height(8)
        .line(0, 1, w, 1)
        .text(118, 2.5, QStringLiteral("Valor Total :"), d::fonte(true))
        .sum(140, 2.5, 24, QStringLiteral("VALOR_TOTAL"), kValor, d::fonte(true))
        .text(0, 2.5, QStringLiteral("Total Registros :"), d::fonte(true))
        .sum(27, 2.5, 15, QStringLiteral("REGISTROS"), QStringLiteral("0"), d::fonte(true));

    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row = d::rowOf(rows, i);
        row.insert(QStringLiteral("DESCRICAO"),
                   row.value(QStringLiteral("DESCRICAO")).toString().left(45));
        const QVariant data = row.value(QStringLiteral("DT_COMPRA"));
        row.insert(QStringLiteral("DT_COMPRA_TEXTO"),
                   data.isNull() ? QString()
                                 : db::toDate(data).toString(QStringLiteral("dd/MM/yy")));
        run.addRow(row);
    }
    return run.finish();
}

TfrmrptRelPosicaoParaCompras::TfrmrptRelPosicaoParaCompras(db::Database &db, QWidget *parent)
    : TfrmRelEstoqueAgrupado(db, parent)
{
    setObjectName(QStringLiteral("frmrptRelPosicaoParaCompras"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    stbPainel1->setText(kUnit);
    fabricantesCompras_ = true;
    wwrdgSit = grupoOpcoes(
        QStringLiteral("Situação"), QStringLiteral("wwrdgSit"),
        {QStringLiteral("Ativos"), QStringLiteral("Inativos"), QStringLiteral("Ambos")}, sit_);
    filtros()->addWidget(wwrdgSit);
    connect(sit_, &QButtonGroup::idClicked, this, [this] { wwrdgOrdemClick(); });
    ui::registraInstanciaUnica(kClasse, this);
}

TfrmrptRelPosicaoParaCompras::~TfrmrptRelPosicaoParaCompras()
{
    ui::retiraInstanciaUnica(kClasse, this);
}

QString TfrmrptRelPosicaoParaCompras::Caption()
{
    return QStringLiteral(":: Posição para Compras ::");
}

TfrmrptRelPosicaoParaCompras *TfrmrptRelPosicaoParaCompras::instance()
{
    return ui::instanciaUnica<TfrmrptRelPosicaoParaCompras>(kClasse);
}

void TfrmrptRelPosicaoParaCompras::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    stbPainel1->setText(kUnit);
    if (!event->spontaneous() && !shown_) {
        shown_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

void TfrmrptRelPosicaoParaCompras::FormShow()
{
    PreencheFiliais(true);
    cbbFilial->setFocus();
    rdbClasse->setChecked(true);
    sit_->button(0)->setChecked(true);
}

bool TfrmrptRelPosicaoParaCompras::actImprimirExecute()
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
        stock::FiltroEstoqueValorizado filtro;
        filtro.empresa = db::currentCompany();
        filtro.filial = filialSelecionada();
        filtro.ordem = ordem();
        filtro.grupos = lista;
        filtro.sit = QString::fromLatin1(sits[sit]);
        filtro.paraCompras = true;
        const db::RowSet rows = consulta(db_, filtro);
        CabecalhoPosicaoCompras cabecalho;
        cabecalho.ordem = filtro.ordem;
        cabecalho.umaFilial = filtro.filial != 0;
        cabecalho.situacao = QString::fromUtf8(textos[sit]);
        cabecalho.formatoCusto = stock::FormatoCustoReposicao(db_);
        cabecalho.emissao = QDateTime::currentDateTime();
        report::ShowPreview(ImprimePosicaoCompras(rows, cabecalho),
                            QStringLiteral("Posição Para Compras"), this);
        printed = true;
    });
    QApplication::restoreOverrideCursor();
    stbPainel0->setText(QStringLiteral("Impressão Concluída!"));
    return printed;
}

} // namespace tarvo::purchasing
